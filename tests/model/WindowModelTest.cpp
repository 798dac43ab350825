// The window model's rules, through a recording front end: the three states and their
// transitions, the guards, the keys, the read-outs and the modal windows, each modal one
// answered both the blocking way (inside the call that opens it) and the non-blocking way
// (later, from the test).

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace falquin_test;
using Calls = std::vector<std::string>;

// Drives a WindowModel by clicks, key codes and timer ticks, and checks both the game state and
// the list of calls its front end received. ModelWindow ties the two together: the recorder
// appends each call as text, Take() returns the list and empties it, and ShownState() looks up the
// state table row that matches the last shown timer and buttons. Most checks therefore depend on
// an earlier Take() having dropped the calls of the setup. With a blocking front end a modal
// window is answered before Click or Timer1Timer returns; otherwise the test has to answer it
// itself.
TEST(WindowModelStartUp, ShowsIdleWithTheFirstReadoutsAndIgnoresKeys) {
    ModelWindow window;
    // Making the model produces these four calls, in this order. No timer call is among them, so
    // the recorder's flag still has its initial false.
    EXPECT_EQ(window.Take(), (Calls{IntervalText(Game::StartInterval), IdleButtons, "Label3 1", "Label4 0"}));
    EXPECT_EQ(window.ShownState(), WindowState::Idle);
    EXPECT_FALSE(window.frontEnd.timerRunning);

    // This is a copy, so the comparison below sees any change the keys make. No figure is in play
    // before the first game.
    const GameState before = window->State();
    for (KeyCode key : {KeyCode::Space, KeyCode::Left, KeyCode::Up, KeyCode::Right, KeyCode::Down})
        window->FormKeyDown(Key(key));
    EXPECT_EQ(window->State(), before);
    EXPECT_TRUE(window.Take().empty());
}

// The state table and every transition between two states, with the exact operations.
struct Transition {
    const char* name;
    std::function<void(ModelWindow&)> into;    // brings the window to the starting state
    std::function<void(ModelWindow&)> action;
    bool blocking;
    // The calls made by the action alone, complete and in order, so an additional call fails the
    // case just as a missing one does.
    Calls calls;
    // The state whose table row the front end shows at the end, found from the timer and buttons
    // together.
    WindowState after;
    bool timerAfter;
};
// Without this googletest would print the bytes of the struct, function objects included.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

void Nothing(ModelWindow&) {}
// Includes the first tick, because Start by itself brings no figure in and the key cases need one
// in play.
void Running(ModelWindow& w) { w.StartWithFigure(); }
void Paused(ModelWindow& w) {
    w.StartWithFigure();
    w->Click(Button::Pause);
    w.Take();
}

class WindowModelTransitions : public ::testing::TestWithParam<Transition> {};

TEST_P(WindowModelTransitions, ShowTheTableRowOfTheNewState) {
    const Transition& t = GetParam();
    ModelWindow window(t.blocking);
    t.into(window);
    // Needed for the cases that start from Nothing, where the start-up calls are still recorded;
    // Running and Paused have already dropped theirs.
    window.Take();
    t.action(window);
    EXPECT_EQ(window.Take(), t.calls);
    EXPECT_EQ(window.ShownState(), t.after);
    EXPECT_EQ(window.frontEnd.timerRunning, t.timerAfter);
    EXPECT_FALSE(window->ModalOpen());
}

void Start(ModelWindow& w) { w->Click(Button::Start); }
void Pause(ModelWindow& w) { w->Click(Button::Pause); }
void Help(ModelWindow& w) { w->Click(Button::Help); }
// Only for a front end that does not block; a blocking one has already reported the close by the
// time Click returns.
void HelpThenClosed(ModelWindow& w) {
    w->Click(Button::Help);
    w->HelpClosed();
}
// The answer is set before the click because the blocking front end reads it while the click is
// still running.
void CloseYes(ModelWindow& w) {
    w.frontEnd.closeAnswer = true;
    w->Click(Button::Close);
}
// The recorder's answer is false unless a test sets it, so a plain click already means No.
void CloseNo(ModelWindow& w) { w->Click(Button::Close); }
void CloseThenYes(ModelWindow& w) {
    w->Click(Button::Close);
    w->CloseAnswered(true);
}
void CloseThenNo(ModelWindow& w) {
    w->Click(Button::Close);
    w->CloseAnswered(false);
}

// Help over a running game stops and restarts the timer but sends no new button row, and over a
// paused or idle window it leaves the timer alone. The close question does not touch the timer in
// any state. Answering Yes adds just "end": the shown state stays what it was.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowModelTransitions,
    ::testing::Values(
        Transition{"IdleStart", Nothing, Start, true, {"timer on", RunningButtons}, WindowState::Running, true},
        Transition{"RunningPause", Running, Pause, true, {"timer off", PausedButtons}, WindowState::Paused, false},
        Transition{"PausedPause", Paused, Pause, true, {"timer on", RunningButtons}, WindowState::Running, true},
        Transition{"RunningHelp", Running, Help, true, {"timer off", "help", "timer on"}, WindowState::Running, true},
        Transition{"RunningHelpLater", Running, HelpThenClosed, false, {"timer off", "help", "timer on"},
                   WindowState::Running, true},
        Transition{"PausedHelp", Paused, Help, true, {"help"}, WindowState::Paused, false},
        Transition{"IdleHelpLater", Nothing, HelpThenClosed, false, {"help"}, WindowState::Idle, false},
        Transition{"RunningCloseNo", Running, CloseNo, true, {"close?"}, WindowState::Running, true},
        Transition{"RunningCloseNoLater", Running, CloseThenNo, false, {"close?"}, WindowState::Running, true},
        Transition{"IdleCloseYes", Nothing, CloseYes, true, {"close?", "end"}, WindowState::Idle, false},
        Transition{"PausedCloseYesLater", Paused, CloseThenYes, false, {"close?", "end"}, WindowState::Paused,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowModelReset, EmptiesTheGlassBetweenStoppingAndStartingTheTimer) {
    ModelWindow window;
    window.StartWithFigure();
    // Gives the score a value other than 0, so that the check for 0 after the reset means
    // something.
    window->Click(Button::Put);  // 5 points
    window.Take();
    window->Click(Button::Reset);
    const Calls calls = window.Take();
    // Stops the test before the list is indexed. Three calls also means that no button row is
    // sent, since the window stays in Running, and that no read-out is sent by the reset itself.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "timer off");
    // With start position 0, rfind can match only at the front, so a result of 0 means the call
    // begins with this text.
    EXPECT_EQ(calls[1].rfind("drawn ", 0), 0u);
    EXPECT_EQ(calls.back(), "timer on");
    EXPECT_EQ(window->State().Glass, Glass{});
    EXPECT_EQ(window->State().Score, 0);
    EXPECT_EQ(window.ShownState(), WindowState::Running);
}

// While a figure is in play the keys act in every state, also when the four small
// buttons are disabled; only the five keys act, and none while a modal window is open.
struct KeyCase {
    const char* name;
    std::function<void(ModelWindow&)> into;
    // A raw code rather than a KeyCode, so that keys the game does not know can be tried too.
    std::uint16_t key;
    bool acts;
};
void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }

class WindowModelKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowModelKeys, ActOnlyWithAFigureInPlayAndNoModalWindow) {
    const KeyCase& k = GetParam();
    // The front end must not block here: HelpOpen and CloseOpen rely on the modal window still
    // being open when the key arrives.
    ModelWindow window(false);
    k.into(window);
    const GameState before = window->State();
    window->FormKeyDown(k.key);
    EXPECT_EQ(window->State() != before, k.acts);
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test that called it. The notice has to be closed by hand, or the key would be dropped for the
// open window and not judged by the figure.
void AfterGameOver(ModelWindow& w) {
    w.StartWithFigure();
    ASSERT_TRUE(w.PlayIntoGameOver());
    w->GameOverClosed();
}
void HelpOpen(ModelWindow& w) {
    w.StartWithFigure();
    w->Click(Button::Help);
}
void CloseOpen(ModelWindow& w) {
    w.StartWithFigure();
    w->Click(Button::Close);
}

// The case after a game over differs from the one at start-up, though both are idle: the figure
// that could not enter is still in play, so Down moves it.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowModelKeys,
    ::testing::Values(KeyCase{"IdleAtStartDown", Nothing, Key(KeyCode::Down), false},
                      KeyCase{"RunningDown", Running, Key(KeyCode::Down), true},
                      KeyCase{"RunningLeft", Running, Key(KeyCode::Left), true},
                      KeyCase{"RunningRight", Running, Key(KeyCode::Right), true},
                      KeyCase{"RunningUp", Running, Key(KeyCode::Up), true},
                      KeyCase{"RunningSpace", Running, Key(KeyCode::Space), true},
                      KeyCase{"RunningHome", Running, 36, false},
                      KeyCase{"RunningPageUp", Running, 33, false},
                      KeyCase{"RunningLetterA", Running, 65, false},
                      KeyCase{"PausedDown", Paused, Key(KeyCode::Down), true},
                      KeyCase{"IdleAfterGameOverDown", AfterGameOver, Key(KeyCode::Down), true},
                      KeyCase{"HelpOpenDown", HelpOpen, Key(KeyCode::Down), false},
                      KeyCase{"CloseOpenDown", CloseOpen, Key(KeyCode::Down), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Over every code a key can have, the game's keys are the five it acts on, and only those.
TEST(GameKeys, AreTheFiveKeysTheGameActsOn) {
    const std::set<std::uint16_t> five{Key(KeyCode::Space), Key(KeyCode::Left), Key(KeyCode::Up),
                                       Key(KeyCode::Right), Key(KeyCode::Down)};
    std::set<std::uint16_t> listed;
    for (const GameKey& key : GameKeys) listed.insert(Key(key.Code));
    EXPECT_EQ(listed, five);
    // The counter is wider than a key code on purpose. A 16-bit one would wrap from 65535 to 0,
    // stay within the bound and loop for ever.
    for (std::uint32_t code = 0; code <= UINT16_MAX; ++code) {
        const auto key = static_cast<std::uint16_t>(code);
        // ASSERT ends the test at the first wrong code instead of reporting up to 65536 of them.
        ASSERT_EQ(IsGameKey(key), five.count(key) == 1) << "key code " << code;
    }
}

TEST(WindowModelClicks, AreDroppedWhileAModalWindowIsOpen) {
    ModelWindow window(false);
    window->Click(Button::Help);
    window.Take();
    // Neither click may be kept for later or open a second modal window: no call is recorded and
    // the window still shows Idle.
    window->Click(Button::Start);
    window->Click(Button::Close);
    EXPECT_TRUE(window.Take().empty());
    EXPECT_EQ(window.ShownState(), WindowState::Idle);
}

TEST(WindowModelGuards, AKeyArrivingInsideACommandIsDropped) {
    ModelWindow window;
    window.StartWithFigure();
    const GameState before = window->State();
    int nested = 0;
    // The hook runs inside ShowDrawn, while the Down command is still at work. Only its first run
    // sends the key, so that a nested command which did draw could not call itself without end.
    window.frontEnd.OnDrawn = [&] {
        if (nested++ == 0) window->FormKeyDown(Key(KeyCode::Left));
    };
    window->FormKeyDown(Key(KeyCode::Down));
    // Proves that the hook ran; without a drawing the checks below would pass with no nested key
    // sent.
    EXPECT_GT(nested, 0);
    // An unchanged column shows that Left was dropped, not put off until Down had finished; the
    // row moves by the one step of Down.
    EXPECT_EQ(window->State().Figure.FigureCol, before.Figure.FigureCol);
    EXPECT_EQ(window->State().Figure.FigureRow, before.Figure.FigureRow + 1);

    window.frontEnd.OnDrawn = nullptr;  // the guard is clear again afterwards
    window->FormKeyDown(Key(KeyCode::Left));
    EXPECT_EQ(window->State().Figure.FigureCol, before.Figure.FigureCol - 1);
}

TEST(WindowModelGuards, ATickArrivingInsideATickIsDropped) {
    ModelWindow window;
    window.StartWithFigure();
    const int rowBefore = window->State().Figure.FigureRow;
    int nested = 0;
    // The same one-time hook as for keys. If the nested tick were carried out, the figure would
    // end two rows lower instead of one.
    window.frontEnd.OnDrawn = [&] {
        if (nested++ == 0) window->Timer1Timer();
    };
    window->Timer1Timer();
    EXPECT_GT(nested, 0);
    EXPECT_EQ(window->State().Figure.FigureRow, rowBefore + 1);
}

// What the front end is asked to show: the changed glass cells, and the preview only
// when the next figure has changed since it was last shown.
TEST(WindowModelPaint, ThePreviewIsShownAgainOnlyWhenTheNextFigureChanges) {
    ModelWindow window;
    window->FormPaint();
    window->Click(Button::Start);
    window.Take();
    // A recorded drawing ends with the preview's area, or with "-" when the preview was not drawn,
    // so this ending with its leading space tells the two apart.
    const std::string preview = " " + AreaText(window.painter.PreviewArea());
    // Empties the record on each call, so every use sees only the drawings since the one before.
    const auto drawn = [&] {
        std::vector<std::string> shown;
        for (const std::string& call : window.Take())
            if (call.rfind("drawn ", 0) == 0) shown.push_back(call);
        return shown;
    };
    const auto showsPreview = [&](const std::string& call) {
        // The length is compared first because the subtraction is unsigned: on a shorter call it
        // would wrap, and compare would throw for a position past the end.
        return call.size() > preview.size() && call.compare(call.size() - preview.size(), preview.size(), preview) == 0;
    };

    const GameState before = window->State();
    window->Timer1Timer();  // the next figure enters and another is drawn
    // Checks the seed more than the model: if the new next figure had the same kind and colour,
    // the preview would rightly not be drawn and the test would prove nothing.
    ASSERT_TRUE(before.NextKind != window->State().NextKind || before.NextColor != window->State().NextColor);
    const std::vector<std::string> entering = drawn();
    ASSERT_FALSE(entering.empty());
    EXPECT_TRUE(showsPreview(entering.front())) << entering.front();
    // One tick can draw more than once, and only the first drawing may carry the preview.
    for (std::size_t i = 1; i < entering.size(); ++i) EXPECT_FALSE(showsPreview(entering[i])) << entering[i];

    window->Timer1Timer();  // it falls one row: the preview stands as it was
    const std::vector<std::string> falling = drawn();
    ASSERT_FALSE(falling.empty());
    for (const std::string& call : falling) EXPECT_FALSE(showsPreview(call)) << call;
}

TEST(WindowModelReadouts, ChangeOnlyAtTheNextTickAndOnlyWhenTheirNumberChanged) {
    ModelWindow window;
    window.StartWithFigure();
    window->FormKeyDown(Key(KeyCode::Down));
    window->Click(Button::Put);
    // The key and the button bring 5 points each. The state has the 10 at once, while the loop
    // below finds no read-out call for it.
    ASSERT_EQ(window->State().Score, 10);
    for (const std::string& call : window.Take()) EXPECT_NE(call.rfind("Label", 0), 0u) << call;

    window->Timer1Timer();
    const Calls tick = window.Take();
    EXPECT_EQ(std::count(tick.begin(), tick.end(), "Label4 10"), 1);
    // Counts the calls for both read-outs. One in total means the level, which did not change, was
    // not sent again.
    EXPECT_EQ(std::count_if(tick.begin(), tick.end(), [](const std::string& c) { return c.rfind("Label", 0) == 0; }),
              1);

    window->Timer1Timer();
    for (const std::string& call : window.Take()) EXPECT_NE(call.rfind("Label", 0), 0u) << call;
}

TEST(WindowModelTimer, TheIntervalIsSetOnlyWhenItChanges) {
    ModelWindow window;
    window.StartWithFigure();
    Calls intervals;
    int landings = 0;
    // Ends after three landings; the limit of 100 only keeps a figure that does not land from
    // holding the test up.
    for (int keys = 0; keys < 100 && landings < 3; ++keys) {
        const bool inPlay = window->State().FigureInPlay;
        window->FormKeyDown(Key(KeyCode::Space));
        window->Timer1Timer();
        // A landing is a figure that was in play before the key and is not after the tick.
        if (inPlay && !window->State().FigureInPlay) ++landings;
        for (const std::string& call : window.Take())
            if (call.rfind("interval", 0) == 0) intervals.push_back(call);
    }
    EXPECT_EQ(landings, 3);
    // The start-up interval was dropped with the setup calls, so this is the one change to the
    // interval of level 1; the later landings do not send it again.
    EXPECT_EQ(intervals, (Calls{IntervalText(Game::TickInterval(1))}));
    EXPECT_EQ(window.frontEnd.interval, Game::TickInterval(1));
}

// Blocking: the ticks that come inside the notice are dropped; the game ends once the
// notice is closed, and the read-outs keep the last game's numbers.
TEST(WindowModelGameOver, ABlockingNoticeDropsTicksAndEndsTheGameAfterwards) {
    ModelWindow window(true);
    window.StartWithFigure();
    bool timerRanUnderNotice = false;
    bool nestedTicksChangedNothing = false;
    std::size_t callsInside = 0;
    // Runs inside the tick that opened the notice, before the front end reports it closed. The
    // calls are counted and not taken, because Take() would remove the "notice" that
    // PlayIntoGameOver still has to find.
    window.frontEnd.InsideNotice = [&] {
        timerRanUnderNotice = window.frontEnd.timerRunning;
        const GameState before = window->State();
        const std::size_t calls = window.frontEnd.calls.size();
        for (int i = 0; i < 3; ++i) window->Timer1Timer();
        nestedTicksChangedNothing = window->State() == before;
        callsInside = window.frontEnd.calls.size() - calls;
    };
    ASSERT_TRUE(window.PlayIntoGameOver());
    EXPECT_TRUE(timerRanUnderNotice);
    EXPECT_TRUE(nestedTicksChangedNothing);
    EXPECT_EQ(callsInside, 0u);

    Calls calls = window.Take();
    const auto notice = std::find(calls.begin(), calls.end(), "notice");
    ASSERT_NE(notice, calls.end());
    // Stepping past the notice is valid only because the ASSERT above has ruled out end().
    const Calls after(notice + 1, calls.end());
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], "timer off");
    EXPECT_EQ(after[1], IdleButtons);
    // Only the glass part is compared, so the whole glass must be drawn while the preview part is
    // left open.
    EXPECT_EQ(after[2].rfind("drawn " + AreaText(CellPainter::GlassArea()), 0), 0u) << after[2];
    for (const std::string& call : after) EXPECT_NE(call.rfind("Label", 0), 0u) << call;
    EXPECT_EQ(window.ShownState(), WindowState::Idle);
    // Emptied, and the figure that could not enter stays in play, back in the glass.
    EXPECT_EQ(window.FilledCells(), 4);
    EXPECT_EQ(window->State().Score, 0);
    EXPECT_FALSE(window->ModalOpen());

    // The read-outs keep the last game's numbers until the first tick after Start.
    window->Click(Button::Start);
    window->Timer1Timer();
    const Calls next = window.Take();
    EXPECT_NE(std::find(next.begin(), next.end(), "Label4 0"), next.end());
}

// Non-blocking: the game ends behind the notice at once, but the buttons and the glass
// stay as they were shown until the notice is closed; ticks are dropped meanwhile.
TEST(WindowModelGameOver, ANoticeThatDoesNotBlockHoldsBackTheScreenUntilClosed) {
    ModelWindow window(false);
    window.StartWithFigure();
    ASSERT_TRUE(window.PlayIntoGameOver());
    Calls calls = window.Take();
    // Adding 1 is valid because PlayIntoGameOver returned true only after seeing "notice" in these
    // same calls.
    const Calls after(std::find(calls.begin(), calls.end(), "notice") + 1, calls.end());
    // In the blocking case the idle buttons and the drawing follow within the same tick; here they
    // wait for GameOverClosed.
    EXPECT_EQ(after, (Calls{"timer off"}));
    EXPECT_EQ(window.FilledCells(), 4);
    EXPECT_TRUE(window->ModalOpen());

    // Taken after the game has ended, so it already holds the emptied glass. The tick, the key and
    // the click must all leave it as it is.
    const GameState behind = window->State();
    window->Timer1Timer();
    window->FormKeyDown(Key(KeyCode::Down));
    window->Click(Button::Start);
    EXPECT_EQ(window->State(), behind);
    EXPECT_TRUE(window.Take().empty());

    window->GameOverClosed();
    EXPECT_EQ(window.Take(), (Calls{IdleButtons, "drawn " + AreaText(CellPainter::GlassArea()) + " " +
                                                     AreaText(window.painter.PreviewArea())}));
    EXPECT_EQ(window.ShownState(), WindowState::Idle);
    // A second report of the close must do nothing, neither draw again nor open anything.
    window->GameOverClosed();
    EXPECT_TRUE(window.Take().empty());
    EXPECT_FALSE(window->ModalOpen());
}

// The close question stands over a running game: ticks go on, and a game over can come
// behind it.
TEST(WindowModelClose, TicksGoOnBehindTheQuestionBothWays) {
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        ModelWindow window(blocking);
        window.StartWithFigure();
        const int rowBefore = window->State().Figure.FigureRow;
        // The recorder runs this hook only when it blocks. The other way the tick is sent below,
        // so both runs have exactly one tick behind the question, and the row grows by 1.
        window.frontEnd.InsideClose = [&] { window->Timer1Timer(); };
        window->Click(Button::Close);
        if (!blocking) {
            window->Timer1Timer();
            window->CloseAnswered(false);
        }
        EXPECT_EQ(window->State().Figure.FigureRow, rowBefore + 1);
        EXPECT_FALSE(window.frontEnd.ended);
        EXPECT_EQ(window.ShownState(), WindowState::Running);
    }
}

TEST(WindowModelClose, AGameOverBehindTheQuestionLeavesTheWindowIdleWhenAnswered) {
    ModelWindow window(false);
    window.StartWithFigure();
    window->Click(Button::Close);
    // Keys are dropped while the question is open, so the Space presses inside this helper do
    // nothing and the ticks alone fill the glass.
    ASSERT_TRUE(window.PlayIntoGameOver());
    window->GameOverClosed();
    // Answering No must not bring the old game back: it ended behind the question, and the window
    // has to stay idle with the timer off.
    window->CloseAnswered(false);
    EXPECT_EQ(window.ShownState(), WindowState::Idle);
    EXPECT_FALSE(window.frontEnd.timerRunning);
    EXPECT_FALSE(window->ModalOpen());
    EXPECT_FALSE(window.frontEnd.ended);
}

// Help freezes the game both ways: no tick can come while it is open, and the timer
// is set back as it was when it closes.
TEST(WindowModelHelp, StopsTheTimerWhileOpenAndSetsItBack) {
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        ModelWindow window(blocking);
        window.StartWithFigure();
        bool stoppedInside = false;
        // Used only in the blocking run, where help is already closed again when Click returns and
        // the stopped timer can be seen only from inside.
        window.frontEnd.InsideHelp = [&] { stoppedInside = !window.frontEnd.timerRunning; };
        window->Click(Button::Help);
        if (!blocking) {
            stoppedInside = !window.frontEnd.timerRunning && window->ModalOpen();
            window->HelpClosed();
            window->HelpClosed();  // a second close changes nothing
        }
        EXPECT_TRUE(stoppedInside);
        EXPECT_TRUE(window.frontEnd.timerRunning);
        EXPECT_EQ(window.ShownState(), WindowState::Running);
        EXPECT_FALSE(window->ModalOpen());
    }
}

}  // namespace
