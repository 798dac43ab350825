// A seeded storm of random events through the real window: keys with any modifiers and
// auto-repeat, clicks on enabled and disabled buttons, ticks, the real timer, and every
// modal box answered from inside its own loop. After every event the window must stand in
// one of its three states, the game must be what the engine calls that the event stands
// for make of it (replayed on the engine alone), and the painter and the screen must
// agree. The engine's own rules are the soak's to check.

#include "Game.h"
#include "GameRules.h"
#include "GlassText.h"
#include "MainWindow.h"
#include "NullHost.h"
#include "StateText.h"
#include "WindowTestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

// The sanitizers make every event several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int EventsPerSeed = 5000;
#else
// The number of Step() calls made for one row of storm_data(); the sanitizer build makes half as
// many.
constexpr int EventsPerSeed = 10000;
#endif
// Checked at the end of a seed, so that a storm in which games hardly ever end fails instead of
// passing without having covered the end of a game.
constexpr int LeastGameOvers = 3;

// Waiting for the real timer costs up to a full tick interval, so it is rationed: one plain
// wait a seed, and once a seed, when a landed figure has left the way in blocked so that
// the next tick ends the game, the storm lets the real timer end it, behind the close
// question or on its own.
constexpr int RealTicksPerSeed = 1;

// Look() tests this limit before it looks at a hold, so it must stay above the longest hold set in
// PrepareClick(), twice the timer's interval plus 500 ms; otherwise a question held on purpose
// would be reported as stuck.
constexpr int StuckModalMs = 10000;

const QString GameOverText = QString::fromUtf8(GameOverNotice);
const QString CloseQuestionText = QString::fromUtf8(CloseQuestion);


// Filled by the message handler and read by Step() and Settle(), which fail the storm if it holds
// anything. cleanup() empties it, so one seed's complaints do not fail the next.
QStringList QtComplaints;
QtMessageHandler PreviousHandler = nullptr;

void CollectComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The offscreen platform says this for every window of fixed size and can do nothing
    // about it: the one message allowed.
    static const QString Harmless =
        QStringLiteral("This plugin does not support propagateSizeHints()");
    if ((type == QtWarningMsg || type == QtCriticalMsg) && message != Harmless)
        QtComplaints << message;
    // Every message is passed on, the harmless one and the collected ones too, so the handler that
    // was there before still prints or counts them.
    if (PreviousHandler != nullptr) PreviousHandler(type, context, message);
}

class Dice {
public:
    // The same seed gives the same rolls with the same standard library; the engine's output is
    // fixed by the C++ standard, but the way uniform_int_distribution maps it is not.
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to n - 1. n must be at least 1, since a distribution from 0 to -1 is undefined.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool OneIn(int n) { return Below(n) == 0; }

    // Picks a value with a chance in proportion to its weight, by walking the table and taking
    // each weight off the roll. With GameKeys the weights add up to 96; a roll of 50 passes Space
    // (50 - 26 = 24) and Down (24 - 20 = 4) and stops at Left, as 4 is below 18. An entry of
    // weight 0 is never picked, and at least one weight must be positive.
    template <typename T, std::size_t N>
    T Weighted(const std::array<std::pair<int, T>, N>& table) {
        int total = 0;
        for (const auto& entry : table) total += entry.first;
        int roll = Below(total);
        for (const auto& entry : table) {
            if (roll < entry.first) return entry.second;
            roll -= entry.first;
        }
        // Not reached while the weights are not negative, because the roll is below their sum; it
        // is here so that every path returns a value.
        return table.back().second;
    }

private:
    std::mt19937 engine_;
};

using Command = void (Game::*)();

// What a game key or a small button must do, replayed on the engine alone.
GameState Replay(const GameState& before, Command command, int times) {
    NullHost host;
    // This game has a generator of its own, so a next figure drawn during the replay need not be
    // the one the window's game drew. Tick() allows for that before it compares.
    Game game(host, 1);
    game.SetState(before);
    // A held key is replayed as so many separate calls: Left with one press and three repeats is
    // MoveLeft four times.
    for (int i = 0; i < times; ++i) (game.*command)();
    return game.State();
}

// What a button's command must do to the game, replayed on the engine alone: a move of
// the figure, or nothing (nullptr) for a command that changes only the window, which
// ClickOutcome judges by the window.
Command FigureCommand(ButtonCommand does) {
    switch (does) {
        case ButtonCommand::MoveLeft: return &Game::MoveLeft;
        case ButtonCommand::Rotate: return &Game::TurnFigure;
        case ButtonCommand::MoveRight: return &Game::MoveRight;
        case ButtonCommand::StepDown: return &Game::StepDown;
        case ButtonCommand::Start:
        case ButtonCommand::PauseOrGoOn:
        case ButtonCommand::Reset:
        case ButtonCommand::AskClose:
        case ButtonCommand::ShowHelp:
        case ButtonCommand::Count: return nullptr;
    }
    return nullptr;
}

using falquin_test::EntryBlocked;
using falquin_test::ForEachFigureCell;

QString Describe(const GameState& state) {
    return QString::fromStdString(falquin_test::StateText(state)) + "\n";
}

// An empty string means that nothing is wrong. The checks of the storm all follow this convention,
// so their results can be handed up to Step() and storm() as they are.
QString Difference(const GameState& actual, const GameState& expected) {
    if (actual == expected) return {};
    return "the game is\n" + Describe(actual) + "instead of\n" + Describe(expected);
}

using Program = TestProgram;

// The values serve as indexes into ModalNames, opened_ and Tally::modals, so a new kind needs a
// place in each of them, in the same order.
enum class ModalKind : std::uint8_t { Help, CloseQuestion, GameOver, Unexpected };
constexpr std::array<const char*, 4> ModalNames{"help window", "close question",
                                                "game-over notice", "unexpected window"};

// How often each button is clicked, by what it does: Start most, so that games begin;
// Reset seldom, since it ends one; any other button, a new one too, as often as a move.
constexpr int ClickWeight(Button button) {
    switch (RowOf(button).Does) {
        case ButtonCommand::Start: return 30;
        case ButtonCommand::PauseOrGoOn: return 12;
        case ButtonCommand::Reset: return 1;
        case ButtonCommand::AskClose:
        case ButtonCommand::ShowHelp: return 5;
        default: return 8;
    }
}

constexpr std::array<std::pair<int, Button>, ButtonCount> ClickWeights() {
    std::array<std::pair<int, Button>, ButtonCount> weights{};
    for (Button button : ValuesOf<Button>()) weights[IndexOf(button)] = {ClickWeight(button), button};
    return weights;
}

constexpr std::array<std::pair<int, Qt::Key>, 5> GameKeys{{
    {26, Qt::Key_Space},
    {20, Qt::Key_Down},
    {18, Qt::Key_Left},
    {18, Qt::Key_Right},
    {14, Qt::Key_Up},
}};

// Looked up by the key alone, so a game key is expected to act the same with any modifiers. A key
// that is not here yields a null command, and the game must then stay as it was.
constexpr std::array<std::pair<Qt::Key, Command>, 5> KeyCommands{{
    {Qt::Key_Space, &Game::DropFigure},
    {Qt::Key_Left, &Game::MoveLeft},
    {Qt::Key_Up, &Game::TurnFigure},
    {Qt::Key_Right, &Game::MoveRight},
    {Qt::Key_Down, &Game::StepDown},
}};

// The button whose caption marks a letter as its access key, by that letter's key; the
// rows of buttons without one stay at Qt::Key_unknown.
constexpr std::array<std::pair<Qt::Key, Button>, ButtonCount> AccessKeysOfButtons() {
    std::array<std::pair<Qt::Key, Button>, ButtonCount> keys{};
    for (Button button : ValuesOf<Button>()) {
        const char letter = AccessKeyOf(button);
        const bool named = letter >= 'a' && letter <= 'z';
        keys[IndexOf(button)] = {named ? Qt::Key(Qt::Key_A + (letter - 'a')) : Qt::Key_unknown, button};
    }
    return keys;
}
constexpr auto AccessKeys = AccessKeysOfButtons();

// What `table` holds for `key`, or `none`.
template <typename T, std::size_t N>
T Lookup(const std::array<std::pair<Qt::Key, T>, N>& table, Qt::Key key, T none) {
    for (const auto& [each, value] : table)
        if (each == key) return value;
    return none;
}

// A key typed on `window`, delivered at once. Unlike QTest::keyClick it runs no events
// afterwards, so it is safe where no other event may come between.
void PressKey(QWindow* window, Qt::Key key) {
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
}

// Answers every modal window from inside its loop, a moment after it opens, and checks
// what must hold while it is open. It also fails, and closes, a window that stays open.
class ModalSentry {
public:
    // Look() runs about every millisecond from a timer, because a modal box keeps its caller
    // waiting in a nested event loop: the click that opened it has not yet returned to Step(), and
    // only something run by that loop can answer it.
    ModalSentry(Program& program, std::uint32_t seed) : program_(program), dice_(seed) {
        QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
        look_.start(1);
    }

    // The timer's lambda holds this object's address, so a copy would have a timer that looks at
    // nothing and the original's problems would be missed by its readers.
    ModalSentry(const ModalSentry&) = delete;
    ModalSentry& operator=(const ModalSentry&) = delete;

    // The next close question stays open this long, or until a game-over notice has come
    // and gone over it; the game goes on behind it meanwhile.
    void HoldNextQuestion(int ms) { nextQuestionHold_ = ms; }

    int Opened(ModalKind kind) const { return opened_[static_cast<std::size_t>(kind)]; }
    int OverQuestion() const { return overQuestion_; }
    const std::map<QString, int>& Answers() const { return answers_; }

    // Hands the problems over and empties the list, so each is reported once.
    QStringList TakeProblems() { return std::exchange(problems_, {}); }

private:
    // One showing of one modal window. The QPointer turns null when its widget is deleted, so a
    // later box that happens to get the same address is not mistaken for an old one that was
    // already answered.
    struct OpenModal {
        QPointer<QWidget> widget;
        ModalKind kind;
        QElapsedTimer open;
        int holdMs;
        // How many game-over notices had come when this window was first seen. A higher count
        // later means that one has opened over it.
        int noticesBefore;
        bool answered;
        QString answer;
        // A game-over notice is answered only after a tick has come under it.
        enum class TickUnder : std::uint8_t { Due, Coming, Done } tick;
    };

    // The help window is known by its address, being a member of the program, and the two message
    // boxes by their text. Whatever else turns modal is reported by Answer() and rejected, so that
    // the storm does not hang on it.
    ModalKind KindOf(QWidget* modal) const {
        if (modal == &program_.FormHelp) return ModalKind::Help;
        if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->text() == GameOverText) return ModalKind::GameOver;
            if (box->text() == CloseQuestionText) return ModalKind::CloseQuestion;
        }
        return ModalKind::Unexpected;
    }

    void Look() {
        // Done before the search below and before the test for an active modal, so that windows
        // which have closed are forgotten even when none is open now.
        std::erase_if(open_, [](const OpenModal& each) {
            return each.widget.isNull() || !each.widget->isVisible();
        });
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        auto it = std::find_if(open_.begin(), open_.end(),
                               [&](const OpenModal& each) { return each.widget == modal; });
        // First sight of this showing: it is counted once here, and the record made below keeps
        // later looks from counting it again.
        if (it == open_.end()) {
            const ModalKind kind = KindOf(modal);
            ++opened_[static_cast<std::size_t>(kind)];
            if (kind == ModalKind::GameOver &&
                std::any_of(open_.begin(), open_.end(), [](const OpenModal& each) {
                    return each.kind == ModalKind::CloseQuestion;
                }))
                ++overQuestion_;
            // The hold is taken and set back to 0 in one step, so it applies to one question only.
            const int hold =
                kind == ModalKind::CloseQuestion ? std::exchange(nextQuestionHold_, 0) : 0;
            // The count was raised above, so for a game-over notice noticesBefore already includes
            // the notice itself. Only that kind starts with a tick due; the others count as done
            // and can be answered at once.
            open_.push_back({modal, kind, {}, hold, Opened(ModalKind::GameOver), false, {},
                             kind == ModalKind::GameOver ? OpenModal::TickUnder::Due
                                                         : OpenModal::TickUnder::Done});
            open_.back().open.start();
            it = std::prev(open_.end());
        }
        // The stored answer tells whether the window ignored an answer or was never given one, in
        // which case the quotes are empty.
        if (it->open.elapsed() > StuckModalMs) {
            problems_ << QString("the %1 stayed open after \"%2\"")
                             .arg(ModalNames[static_cast<std::size_t>(it->kind)], it->answer);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        if (it->answered) return;
        // A notice goes from Due to Coming here and to Done in TickUnderNotice(). Until then the
        // looks that follow return below without answering it.
        if (it->tick == OpenModal::TickUnder::Due) {
            // From a timer of its own: should the tick open a notice of its own, this
            // sentry is free to answer it.
            it->tick = OpenModal::TickUnder::Coming;
            QTimer::singleShot(
                0, &look_, [this, notice = QPointer<QWidget>(modal)] { TickUnderNotice(notice); });
        }
        if (it->tick != OpenModal::TickUnder::Done) return;
        // Ends a hold early. A question first seen after two notices holds 2 in noticesBefore;
        // when a third opens over it, that one is the active modal and is answered first. Once it
        // has gone, 3 > 2 lets the question be answered, even if its hold has not run out.
        const bool noticeCame = Opened(ModalKind::GameOver) > it->noticesBefore;
        if (it->open.elapsed() < it->holdMs && !noticeCame) return;
        // Set before the answer is given, so that a look which comes while the window is still
        // closing returns above and does not answer it a second time.
        it->answered = true;
        CheckWhileOpen(it->kind);
        it->answer = Answer(modal, it->kind);
        // The help window is shown again and again; once closed, the next showing is new.
        if (!modal->isVisible()) open_.erase(it);
    }

    // The timer has to stand still under the help window and to go on under the game-over notice.
    // Nothing is asked of it under the close question, which can be opened with the timer running
    // or not.
    void CheckWhileOpen(ModalKind kind) {
        TForm1& form = program_.Form1;
        const GameState before = form.State();
        const QString name = ModalNames[static_cast<std::size_t>(kind)];
        if (kind == ModalKind::Help && program_.Timer1()->isActive())
            problems_ << "the timer runs while the help window is open";
        if (kind == ModalKind::GameOver && !program_.Timer1()->isActive())
            problems_ << "the timer is stopped under the game-over notice";
        // The key is sent to the main window and not to the open box, to see whether the box
        // really keeps keys from the game. PressKey() runs no other events, so no real tick can
        // come between the key and the comparison, and a difference is the key's doing.
        if (dice_.OneIn(2)) {
            PressKey(form.windowHandle(), dice_.Weighted(GameKeys));
            if (form.State() != before)
                problems_ << QString("a key reached the game through the %1: ").arg(name) +
                                 Difference(form.State(), before);
        }
    }

    // Ticks keep coming while the notice is open; each must return at once.
    void TickUnderNotice(const QPointer<QWidget>& notice) {
        TForm1& form = program_.Form1;
        const GameState before = form.State();
        const auto readouts = [this] {
            return program_.Label(Readout::Level)->text() + " " + program_.Label(Readout::Score)->text();
        };
        // The read-outs are compared along with the state, because an ordinary tick refreshes them
        // first: a tick that returned too late could change the labels and leave the game alone.
        const QString shown = readouts();
        // Calls the tick handler directly, without waiting for the real timer to fire.
        form.Timer1Timer();
        if (form.State() != before || readouts() != shown)
            problems_ << "a tick under the game-over notice changed the game: " +
                             Difference(form.State(), before);
        // The record is searched for again after the tick, since the tick may run a loop in which
        // Look() adds or removes records, and a reference into the vector would not survive that.
        for (OpenModal& each : open_)
            if (each.widget == notice) each.tick = OpenModal::TickUnder::Done;
    }

    // Clicks one of the two buttons of a box of the kind it must be.
    void Press(QMessageBox* box, QMessageBox::Icon icon, QMessageBox::StandardButton button) {
        // The box must offer exactly Yes and No. If it does not, it is rejected, so that its loop
        // ends and the storm can get back to report the problem.
        if (box->icon() != icon || box->standardButtons() != (QMessageBox::Yes | QMessageBox::No)) {
            problems_ << "the box \"" + box->text() + "\" is of the wrong kind";
            box->reject();
            return;
        }
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    }

    // Answers the window and says how.
    QString Answer(QWidget* modal, ModalKind kind) {
        // Null for the help window, and possibly for an unexpected one. The two kinds that pass it
        // to Press() were recognised in KindOf() by the same cast, so there it is not null.
        auto* box = qobject_cast<QMessageBox*>(modal);
        QString answer;
        switch (kind) {
            case ModalKind::Help:
                switch (dice_.Below(3)) {
                    case 0:
                        answer = "help: Escape";
                        PressKey(modal->windowHandle(), Qt::Key_Escape);
                        break;
                    case 1:
                        answer = "help: Cancel";  // its one push button
                        QTest::mouseClick(modal->findChild<QPushButton*>(),
                                          Qt::LeftButton);
                        break;
                    default:
                        answer = "help: close box";
                        modal->close();
                        break;
                }
                break;
            case ModalKind::GameOver: {
                const bool yes = dice_.OneIn(2);
                answer = yes ? "game over: Yes" : "game over: No";
                Press(box, QMessageBox::Information, yes ? QMessageBox::Yes : QMessageBox::No);
                break;
            }
            // Only No is pressed, because the storm goes on using this window for the events that
            // follow.
            case ModalKind::CloseQuestion:
                answer = "close question: No";
                Press(box, QMessageBox::Question, QMessageBox::No);
                break;
            case ModalKind::Unexpected:
                answer = "rejected";
                problems_ << "an unexpected modal window came: " + modal->windowTitle() +
                                 (box != nullptr ? " \"" + box->text() + "\"" : QString());
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                break;
        }
        // Counted by its wording, which is also how Report() prints it.
        ++answers_[answer];
        return answer;
    }

    Program& program_;
    Dice dice_;
    QTimer look_{};
    std::vector<OpenModal> open_{};
    std::array<int, 4> opened_{};
    int overQuestion_{};
    int nextQuestionHold_{};
    std::map<QString, int> answers_{};
    QStringList problems_{};
};

// What happened during one event, seen from outside the window.
struct Tally {
    // Counts from the start of the storm. A method takes one with Seen() before an event and
    // another after it; the difference is what the event brought.
    int timeouts{};
    EnumTable<Button, int> clicks{};
    // Left at zero in the storm's own seen_; Seen() fills it in from the sentry's counts.
    std::array<int, 4> modals{};   // by ModalKind

    int AllClicks() const { return std::accumulate(clicks.begin(), clicks.end(), 0); }
};

// The values are indexes into EventNames and events_, so the order has to be the same in all
// three.
enum class EventKind : std::uint8_t { Key, HeldKey, Click, Tick, Wait, RealTick };
constexpr std::array<const char*, 6> EventNames{"key",  "held key", "click",
                                                "tick", "wait",     "real tick"};

class Storm {
public:
    // The sentry rolls its own dice from another seed, so its rolls while a box is open do not
    // shift the sequence that picks the events. endUnderQuestion chooses how the one arranged game
    // over comes: behind a held close question, or in a plain wait for the real timer.
    Storm(Program& program, std::uint32_t seed, bool endUnderQuestion)
        : program_(program), dice_(seed), sentry_(program, seed ^ 0x9e3779b9u),
          endUnderQuestion_(endUnderQuestion) {
        // Counts only real ticks. Tick() and the sentry call the handler directly, which emits no
        // signal, so they do not show up here.
        QObject::connect(program_.Timer1(), &QTimer::timeout, [this] { ++seen_.timeouts; });
        for (Button button : ValuesOf<Button>())
            QObject::connect(program_.Button(button), &QToolButton::clicked, [this, button] {
                ++seen_.clicks[IndexOf(button)];
                Log(QString("    %1 clicked").arg(ObjectName(button)), false);
            });
    }

    // One random event; returns what went wrong, or nothing.
    QString Step() {
        // The state is copied, not referred to, because the event is about to change the game.
        const GameState before = program_.Form1.State();
        const QString windowBefore = program_.WindowState();
        const Tally seenBefore = Seen();

        QString expectation;
        // Some of these calls return only after a modal box has been opened and answered inside
        // them; the sentry does that from its timer meanwhile.
        switch (dice_.Weighted(Mix(before))) {
            case EventKind::Key: expectation = Key(before, false); break;
            case EventKind::HeldKey: expectation = Key(before, true); break;
            case EventKind::Click:
                expectation = Click(PickButton(before), before, windowBefore, seenBefore);
                break;
            case EventKind::Tick: expectation = Tick(before, seenBefore); break;
            case EventKind::Wait: expectation = Wait(); break;
            case EventKind::RealTick: expectation = RealTick(); break;
        }
        // As a window manager would, the main window gets the focus back once a box closes.
        if (QApplication::activeModalWidget() == nullptr &&
            QApplication::activeWindow() != &program_.Form1) {
            program_.Form1.activateWindow();
            QCoreApplication::processEvents();
            if (!program_.Form1.isActiveWindow() && !QTest::qWaitForWindowActive(&program_.Form1))
                return "the main window stays inactive";
        }
        if (!QtComplaints.isEmpty()) return "Qt complained: " + QtComplaints.join("; ");
        // The first problem found is the one returned: Qt's complaints, then the sentry's, then
        // the event's own expectation. The invariants are looked at only if none of these failed.
        const QStringList sentryProblems = sentry_.TakeProblems();
        if (!sentryProblems.isEmpty()) return sentryProblems.join("; ");
        if (!expectation.isEmpty()) return expectation;
        return Invariants();
    }

    // The last look, once every event still pending has come.
    QString Settle() {
        // Real ticks may come during this wait, so no game state is compared afterwards, only the
        // invariants.
        QTest::qWait(50);
        log_.push_back("settle");
        if (!QtComplaints.isEmpty()) return "Qt complained: " + QtComplaints.join("; ");
        const QStringList problems = sentry_.TakeProblems();
        if (!problems.isEmpty()) return problems.join("; ");
        return Invariants();
    }

    QString Report() const {
        QStringList lines;
        for (auto kind = 0u; kind < EventNames.size(); ++kind)
            lines << QString("%1 %2").arg(EventNames[kind]).arg(events_[kind]);
        lines << QString("disabled clicks %1").arg(disabledClicks_);
        lines << QString("access keys %1").arg(accessKeys_);
        lines << QString("clicks from held access keys %1").arg(extraClicks_);
        for (auto kind = 0u; kind < ModalNames.size(); ++kind)
            lines << QString("%1 %2").arg(ModalNames[kind]).arg(sentry_.Opened(ModalKind(kind)));
        lines << QString("game overs under the close question %1").arg(sentry_.OverQuestion());
        lines << QString("game overs from the real timer %1").arg(realTimerGameOvers_);
        for (const auto& [answer, count] : sentry_.Answers())
            lines << QString("%1 %2").arg(answer).arg(count);
        return lines.join(", ");
    }

    QString RecentEvents() const {
        QStringList lines(log_.begin(), log_.end());
        return lines.join("\n");
    }

    int GameOvers() const { return sentry_.Opened(ModalKind::GameOver); }
    // The count for the way this storm was told to end a game slowly. storm() requires it to be
    // exactly 1.
    int SlowGameOvers() const {
        return endUnderQuestion_ ? sentry_.OverQuestion() : realTimerGameOvers_;
    }

private:
    static constexpr std::size_t LogLength = 40;

    Tally Seen() const {
        Tally now = seen_;
        for (auto kind = 0u; kind < now.modals.size(); ++kind)
            now.modals[kind] = sentry_.Opened(ModalKind(kind));
        return now;
    }

    QString Readouts() { return program_.Label(Readout::Level)->text() + " " + program_.Label(Readout::Score)->text(); }

    // Each Step() logs one numbered line, starting from 0, so the numbers agree with the event
    // number in the failure message. Lines for clicks that come during an event have no number,
    // but they do take up room among the last LogLength lines.
    void Log(const QString& event, bool counts = true) {
        log_.push_back(counts ? QString("%1: %2").arg(index_++).arg(event) : event);
        if (log_.size() > LogLength) log_.pop_front();
    }

    // Ticks come often and Space drops often, so that games end regularly.
    std::array<std::pair<int, EventKind>, 6> Mix(const GameState& state) {
        // Once the arranged game over is due, one kind gets weight 1 and the rest 0, so the pick
        // is certain: Click if it is to come behind the close question, RealTick otherwise. This
        // keeps a direct tick from ending the game first. At other times the weights add up to
        // 990, or 991 while the plain real tick is still to come.
        const bool slow = SlowGameOverDue(state);
        const auto weight = [slow](int usual, bool slowOne) { return slow ? int(slowOne) : usual; };
        return {{
            {weight(350, false), EventKind::Key},
            {weight(40, false), EventKind::HeldKey},
            {weight(160, endUnderQuestion_), EventKind::Click},
            {weight(400, false), EventKind::Tick},
            {weight(40, false), EventKind::Wait},
            {weight(realTicks_ < RealTicksPerSeed ? 1 : 0, !endUnderQuestion_),
             EventKind::RealTick},
        }};
    }

    // True when the next tick will end the game and no game over has been arranged yet. The timer
    // must be running, or no real tick would come to end it. PrepareClick() and RealTick() raise
    // slowGameOvers_, after which this stays false for the rest of the seed.
    bool SlowGameOverDue(const GameState& state) {
        return slowGameOvers_ == 0 && !state.FigureInPlay && EntryBlocked(state) &&
               program_.Timer1()->isActive();
    }

    Button PickButton(const GameState& state) {
        if (SlowGameOverDue(state)) return Button::Close;
        static constexpr std::array<std::pair<int, Button>, ButtonCount> Buttons = ClickWeights();
        return dice_.Weighted(Buttons);
    }

    void Counted(EventKind kind) { ++events_[static_cast<std::size_t>(kind)]; }

    // Clicks besides the one intended, from a held access key, or real ticks: the event
    // was not the only thing that happened, so only the invariants hold.
    bool Quiet(const Tally& before, bool clicked, int timeoutsAllowed) {
        // With one intended click, a count that rose by 2 gives 2 - 1 = 1 late click, and the
        // event is not quiet. If the intended click never came, the result is -1: not quiet
        // either, but nothing is added to extraClicks_. Call this once for an event, as every call
        // adds to that total.
        const Tally now = Seen();
        const int late = now.AllClicks() - before.AllClicks() - (clicked ? 1 : 0);
        extraClicks_ += std::max(0, late);
        return late == 0 && now.timeouts - before.timeouts <= timeoutsAllowed;
    }

    QString Key(const GameState& before, bool held) {
        static constexpr std::array<Qt::Key, 24> OtherKeys{
            Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab,
            Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,   Qt::Key_Backspace,
            Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F1,     Qt::Key_F10,      Qt::Key_S,
            Qt::Key_P,      Qt::Key_R,      Qt::Key_H,      Qt::Key_C,        Qt::Key_X,
            Qt::Key_5,      Qt::Key_Plus,   Qt::Key_Shift,  Qt::Key_Alt,
        };
        static constexpr std::array<std::pair<int, int>, 8> Modifiers{{
            {60, Qt::NoModifier},
            {10, Qt::ShiftModifier},
            {8, Qt::ControlModifier},
            {8, Qt::AltModifier},
            {6, Qt::KeypadModifier},
            {3, Qt::MetaModifier},
            {3, int(Qt::ShiftModifier) | int(Qt::ControlModifier)},
            {2, int(Qt::AltModifier) | int(Qt::ShiftModifier)},
        }};
        // One key in five comes from OtherKeys. The modifier weights add up to 100 with 8 for Alt
        // alone, so a key that is not held is an access key with a chance of 1/5 * 5/24 * 8/100,
        // or once in 300.
        const Qt::Key key = dice_.OneIn(5) ? OtherKeys[dice_.Below(OtherKeys.size())]
                                           : dice_.Weighted(GameKeys);
        const auto modifiers = Qt::KeyboardModifiers::fromInt(dice_.Weighted(Modifiers));
        // A held key comes as 2 to 7 presses.
        const int presses = held ? 2 + dice_.Below(6) : 1;
        Log(QString("%1 %2 x%3")
                .arg(held ? "held key" : "key",
                     QKeySequence(QKeyCombination(modifiers, key)).toString())
                .arg(presses));
        const Tally seenBefore = Seen();
        QWindow* window = program_.Form1.windowHandle();
        // Button::Count stands for no button. Only a single press with Alt and no other modifier
        // counts as an access key; Alt+Shift+S, for one, is treated as an ordinary key that must
        // leave the game alone.
        const Button accessKeyButton =
            held || modifiers != Qt::AltModifier ? Button::Count : Lookup(AccessKeys, key, Button::Count);
        if (accessKeyButton != Button::Count) {
            Counted(EventKind::Key);
            ++accessKeys_;
            // Read before the key is sent, since the click it causes may enable or disable
            // buttons.
            const bool enabled = program_.Button(accessKeyButton)->isEnabled();
            const QString windowBefore = program_.WindowState();
            PrepareClick(accessKeyButton, before);
            QTest::keyClick(window, key, modifiers);
            return ClickOutcome(accessKeyButton, enabled, before, windowBefore, seenBefore);
        }
        if (held) {
            Counted(EventKind::HeldKey);
            // The first press is a real one and the rest are marked as auto-repeat, with a single
            // release at the end, as a keyboard sends them.
            for (int i = 0; i < presses; ++i)
                qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, {}, i > 0);
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
        } else {
            Counted(EventKind::Key);
            QTest::keyClick(window, key, modifiers);
        }
        // When something else happened too, the state cannot be foretold, so nothing is compared
        // here and Step() goes on to the invariants.
        if (!Quiet(seenBefore, false, 0)) return {};
        const Command command = Lookup(KeyCommands, key, Command{});
        // A command counts only with a figure in play. Whether the timer runs is not asked, so the
        // keys are expected to move the figure of a paused game as well.
        const GameState expected =
            command != nullptr && before.FigureInPlay ? Replay(before, command, presses) : before;
        return Difference(program_.Form1.State(), expected);
    }

    QString Click(Button n, const GameState& before, const QString& windowBefore,
                  const Tally& seenBefore) {
        QToolButton* button = program_.Button(n);
        const bool enabled = button->isEnabled();
        PrepareClick(n, before);
        Log(QString("click %1 (%2)").arg(ObjectName(n), enabled ? "enabled" : "disabled"));
        Counted(EventKind::Click);
        if (!enabled) ++disabledClicks_;
        QTest::mouseClick(button, Qt::LeftButton);
        return ClickOutcome(n, enabled, before, windowBefore, seenBefore);
    }

    // Must be called before the click or access key is sent: the question opens while that call is
    // still running, and the sentry takes the hold at its first sight of it.
    void PrepareClick(Button n, const GameState& before) {
        if (n != Button::Close) return;
        if (SlowGameOverDue(before)) {
            ++slowGameOvers_;
            // Long enough for the real timer to fire at least once behind the question: with an
            // interval of 400 ms the hold would be 1300 ms. The notice that the tick brings ends
            // the hold early.
            sentry_.HoldNextQuestion(2 * program_.Timer1()->interval() + 500);
        } else if (dice_.OneIn(8)) {
            // One close question in eight stays open for 0 to 29 ms, so that it is sometimes up
            // for more than a moment.
            sentry_.HoldNextQuestion(dice_.Below(30));
        }
    }

    // What a click on button `n`, by the mouse or by its access key, must have done.
    QString ClickOutcome(Button n, bool enabled, const GameState& before, const QString& windowBefore,
                         const Tally& seenBefore) {
        const auto clicks = [n](const Tally& tally) { return tally.clicks[IndexOf(n)]; };
        const GameState& after = program_.Form1.State();
        const QString windowAfter = program_.WindowState();
        if (!enabled) {
            if (clicks(Seen()) != clicks(seenBefore)) return "a disabled button was clicked";
            if (!Quiet(seenBefore, false, 0)) return {};
            if (windowAfter != windowBefore)
                return "a disabled button changed the window: " + windowAfter;
            if (Seen().modals != seenBefore.modals) return "a disabled button opened a window";
            return Difference(after, before);
        }
        const int gameOvers = Seen().modals[std::size_t(ModalKind::GameOver)] -
                              seenBefore.modals[std::size_t(ModalKind::GameOver)];
        const ButtonCommand does = RowOf(n).Does;
        const auto opens = std::size_t(does == ButtonCommand::ShowHelp ? ModalKind::Help : ModalKind::CloseQuestion);
        const int opened = Seen().modals[opens] - seenBefore.modals[opens];
        if (clicks(Seen()) == clicks(seenBefore)) return "the click did not reach the button";
        if ((does == ButtonCommand::AskClose || does == ButtonCommand::ShowHelp) && opened < 1)
            return "the button did not open its window";
        if (!Quiet(seenBefore, true, does == ButtonCommand::AskClose ? 1000 : 0)) return {};
        if (const Command figure = FigureCommand(does))
            return Difference(after, before.FigureInPlay ? Replay(before, figure, 1) : before);
        QString expectedWindow = windowBefore;
        if (does == ButtonCommand::Start) expectedWindow = Running;
        if (does == ButtonCommand::PauseOrGoOn) expectedWindow = windowBefore == Running ? Paused : Running;
        if (does == ButtonCommand::AskClose && gameOvers > 0) expectedWindow = Idle;
        if (windowAfter != expectedWindow)
            return QString("the window went from \"%1\" to \"%2\" instead of \"%3\"")
                .arg(windowBefore, windowAfter, expectedWindow);
        if (does == ButtonCommand::Reset) {
            GameState reset = before;
            reset.Glass.Clear();
            reset.Level = 1;
            reset.Score = 0;
            reset.FigureInPlay = false;
            reset.Figure.InGlass = false;
            return Difference(after, reset);
        }
        if (does == ButtonCommand::AskClose && Seen().timeouts != seenBefore.timeouts) return {};
        return Difference(after, before);
    }

    QString Tick(const GameState& before, const Tally& seenBefore) {
        // Start is pressed if it is enabled, otherwise Pause, which sets a paused game going. The
        // event is then logged and counted as a click.
        if (!program_.Timer1()->isActive()) {
            // No tick comes while the timer stands; get the game going again instead.
            const Button n = program_.Button(Button::Start)->isEnabled() ? Button::Start : Button::Pause;
            return Click(n, before, program_.WindowState(), seenBefore);
        }
        Log("tick");
        Counted(EventKind::Tick);
        program_.Form1.Timer1Timer();
        const GameState& after = program_.Form1.State();
        // Refreshed before the tick: they show the values as the tick found them.
        const QString expectedReadouts = QString("%1 %2").arg(before.Level).arg(before.Score);
        // If a tick finds level 2 and score 40 and raises the score, the read-outs still have to
        // say "2 40" after it; the new score appears with the next tick.
        if (Readouts() != expectedReadouts)
            return QString("the read-outs show \"%1\", not \"%2\"")
                .arg(Readouts(), expectedReadouts);
        const bool gameOver = Seen().modals[std::size_t(ModalKind::GameOver)] >
                              seenBefore.modals[std::size_t(ModalKind::GameOver)];
        // While the notice is open the real timer keeps firing, so its ticks are allowed for. They
        // must change nothing, which TickUnderNotice() checks, and the comparison below still
        // holds.
        if (!Quiet(seenBefore, false, gameOver ? 1000 : 0)) return {};
        // One tick of the engine, whatever it brought; the figure after next is the
        // generator's, which the replay does not share.
        GameState expected = Replay(before, &Game::Tick, 1);
        expected.NextKind = after.NextKind;
        expected.NextColor = after.NextColor;
        // Idle is expected whether the sentry answered the notice with Yes or No, and the same
        // goes for the game state compared below.
        const QString expectedWindow = gameOver ? Idle : Running;
        if (program_.WindowState() != expectedWindow)
            return QString("after a tick%1 the window is \"%2\"")
                .arg(gameOver ? " that ended the game" : "", program_.WindowState());
        return Difference(after, expected);
    }

    // Lets pending events and perhaps a real tick come in. What they do to the game is not
    // foretold, so the result is empty and only the invariants are checked.
    QString Wait() {
        const int ms = dice_.OneIn(4) ? 1 : 0;
        Log(QString("wait %1 ms").arg(ms));
        Counted(EventKind::Wait);
        QTest::qWait(ms);
        return {};
    }

    QString RealTick() {
        Counted(EventKind::RealTick);
        QTimer* timer = program_.Timer1();
        // With the timer stopped the wait would just run out. realTicks_ is not raised, so the one
        // plain wait of this seed is still to be had later.
        if (!timer->isActive()) {
            Log("real tick: the timer stands");
            QCoreApplication::processEvents();
            return {};
        }
        // Asked before the wait, because the tick itself changes the state that the question is
        // about.
        if (SlowGameOverDue(program_.Form1.State()))
            ++slowGameOvers_;
        else
            ++realTicks_;
        Log(QString("real tick after up to %1 ms").arg(timer->interval()));
        const int noticesBefore = sentry_.Opened(ModalKind::GameOver);
        // The wait ends at the first tick, or after two intervals and half a second if none comes.
        // A notice opened by that tick is answered inside the wait, so the count taken afterwards
        // includes it.
        QSignalSpy ticks(timer, &QTimer::timeout);
        ticks.wait(2 * timer->interval() + 500);
        realTimerGameOvers_ += sentry_.Opened(ModalKind::GameOver) - noticesBefore;
        return {};
    }

    // What holds after every event, whatever it was.
    QString Invariants() {
        const QString window = program_.WindowState();
        if (window != Idle && window != Running && window != Paused)
            return "the window is in none of its three states: " + window;
        // The sentry has answered the boxes opened during the event, and their loops have ended
        // before Step() gets here, so none may be left.
        if (QApplication::activeModalWidget() != nullptr) return "a modal window is still open";

        const GameState& state = program_.Form1.State();
        QString problem;

        bool levelOk = false;
        const int level = program_.Label(Readout::Level)->text().toInt(&levelOk);
        bool scoreOk = false;
        const int score = program_.Label(Readout::Score)->text().toInt(&scoreOk);
        // The read-outs are checked for form and range only, not against the state, because they
        // lag one tick behind it. Comparing the score's text as well rejects spellings such as
        // "007" that toInt() would accept.
        if (!levelOk || level < 1 || level > 7 || !scoreOk || score < 0 ||
            program_.Label(Readout::Score)->text() != QString::number(score))
            return "the read-outs show \"" + Readouts() + "\"";

        // The painter shows the glass; a figure out of the glass after a refused step is
        // still shown where it was until a paint from the window system.
        const CellPainter::ShownCells& shown = program_.Form1.Painter().Cells().ShownGlass();
        // A copy of the glass with the refused figure drawn in. With no such figure it equals the
        // glass, and the two pictures allowed below are the same one.
        Glass withFigure = state.Glass;
        if (state.FigureInPlay && !state.Figure.InGlass)
            ForEachFigureCell(state.Figure, [&](int r, int c, CellColor color) {
                withFigure.Cell(r, c) = color;
            });
        if (shown != state.Glass.Cells && shown != withFigure.Cells) {
            Glass drawn;
            std::copy(shown.begin(), shown.end(), drawn.Cells.begin());
            return "the painter shows\n" + QString::fromStdString(GlassToText(drawn)) + "for\n" +
                   Describe(state);
        }

        // Grabbed once and used for all the pixel checks. Rows and columns count from 1. Three
        // random cells after each event keep the cost low, yet come to 30000 cells over a full
        // seed of 10000 events.
        const QImage screen = program_.Form1.screen()->grabWindow(program_.Form1.winId()).toImage();
        for (int cells = 0; cells < 3; ++cells) {
            const int r = 1 + dice_.Below(GlassRows);
            const int c = 1 + dice_.Below(GlassCols);
            problem = ShownCellMismatch(screen, program_.Form1.Painter(), r, c);
            if (!problem.isEmpty()) return problem;
        }
        return PreviewMismatch(screen, program_.Form1);
    }

    Program& program_;
    Dice dice_;
    ModalSentry sentry_;
    Tally seen_{};
    std::array<int, 6> events_{};
    int disabledClicks_{};
    int extraClicks_{};
    bool endUnderQuestion_;
    // Counts the slow game overs that were arranged, not those that came. The latter are counted
    // by the sentry and by realTimerGameOvers_, and storm() checks that one did come.
    int slowGameOvers_{};
    int accessKeys_{};
    int realTimerGameOvers_{};
    // Plain waits for the real timer already made, held against RealTicksPerSeed in Mix(). The
    // wait that ends the arranged game is not among them.
    int realTicks_{};
    int index_{};
    std::deque<QString> log_{};
};

}  // namespace

class tst_Storm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void storm_data();
    void storm();
};

void tst_Storm::initTestCase() {
    PreviousHandler = qInstallMessageHandler(CollectComplaints);
}

void tst_Storm::cleanupTestCase() { qInstallMessageHandler(PreviousHandler); }

// Runs after each seed, also after a failed one. The program is a local of storm() and is gone by
// then, so any window still there was left behind.
void tst_Storm::cleanup() {
    QtComplaints.clear();
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

void tst_Storm::storm_data() {
    // The values streamed below must have exactly the column's type, hence the u on the seeds; the
    // last one would not fit a signed 32-bit int anyway.
    QTest::addColumn<std::uint32_t>("seed");
    QTest::addColumn<bool>("endUnderQuestion");
    QTest::newRow("seed 1") << 1u << true;
    QTest::newRow("seed 20240611") << 20240611u << false;
    QTest::newRow("seed 3141592653") << 3141592653u << true;
}

void tst_Storm::storm() {
    QFETCH(std::uint32_t, seed);
    QFETCH(bool, endUnderQuestion);
    Program program(seed);
    program.Form1.show();
    program.Form1.activateWindow();
    // The storm starts with the main window active, as Step() leaves it after each event, so that
    // the first keys find it with the focus.
    QVERIFY(QTest::qWaitForWindowActive(&program.Form1));

    // Declared after the program, so it is destroyed first: the sentry's timer stops before the
    // window it looks at goes away.
    Storm storm(program, seed, endUnderQuestion);
    for (int event = 0; event < EventsPerSeed; ++event) {
        // The first problem ends the seed, since the events after it would start from a state that
        // is already wrong.
        const QString problem = storm.Step();
        if (!problem.isEmpty())
            QFAIL(qPrintable(QString("seed %1, event %2: %3\nlast events:\n%4")
                                 .arg(seed).arg(event).arg(problem, storm.RecentEvents())));
    }
    const QString settled = storm.Settle();
    QVERIFY2(settled.isEmpty(), qPrintable(settled));
    qInfo().noquote() << QString("seed %1: %2").arg(seed).arg(storm.Report());
    // These last checks are about the storm itself: a run that met no problem but ended too few
    // games, or missed its slow game over, has not tested what it is for.
    QVERIFY2(storm.GameOvers() >= LeastGameOvers,
             qPrintable(QString("only %1 game overs").arg(storm.GameOvers())));
    const char* slowMissing = endUnderQuestion ? "no game over came behind the close question"
                                               : "the real timer never ended a game";
    QVERIFY2(storm.SlowGameOvers() == 1, slowMissing);
}

// The limit is in milliseconds, four minutes here, and has to be in the environment before qExec()
// runs the tests. A value set from outside is kept.
int main(int argc, char** argv) {
    // A storm that hangs fails, with QTest's report, before CTest's own limit kills it.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "240000");
    const auto application = TProgram::MakeApplication(argc, argv);
    application->setAttribute(Qt::AA_Use96Dpi, true);
    tst_Storm test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storm.moc"
