// The main window driven as the player drives it: clicks, keys and ticks, with every
// modal box answered by the test itself.

#include "GameRules.h"
#include "GlassText.h"
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "NullHost.h"
#include "StateText.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace {

// Sends clicks, keys and ticks to the windows and checks the game state, readouts, timer and
// screen that result. Perform turns words such as "Pause" or "Game over" into input, so that test
// rows can spell out the path to a state. Where the course of the game matters, a Reference with
// the same seed is given the same steps, and the two states must be equal. A ModalAnswer has to
// exist before the input that opens its box, since that input returns after the box has closed.
// The last three tests run the real message loop under a watchdog that ends it with code 99.
constexpr std::uint32_t AnySeed = 7;


// The engine alone, ticked and commanded alongside the window to say what it must hold.
struct Reference {
    explicit Reference(std::uint32_t seed) : game(host, seed) {}
    void Tick(int times) {
        for (int i = 0; i < times; ++i) game.Tick();
    }
    // Has to stay above game: members are built in the order of their declaration, and game is
    // constructed with host.
    NullHost host{};
    Game game;
};

// The two windows as the program makes them, with the game-over notice of a test.
struct Program : TestProgram {
    using TestProgram::TestProgram;

    // Ticks until the game-over notice comes, answering it; returns the number of ticks,
    // or 0 if it never came.
    int TickUntilGameOver(ModalAnswer& notice) {
        // The tick that ends the game is counted too, which lets gameOverGoesIdleAndDropsTicks
        // replay ticks - 1 of them and then the last one by itself. Counting from 1 leaves 0 free
        // to mean that the notice did not come, and the bound keeps such a case from running on
        // for ever.
        for (int ticks = 1; ticks <= 5000; ++ticks) {
            Tick();
            if (notice.Came()) return ticks;
        }
        return 0;
    }
};

// Carries out one action by the name used in the test rows. An unknown name gives false, so a
// misspelt row fails at its check instead of passing with nothing done.
bool Perform(Program& program, const QString& action) {
    static constexpr std::array<std::pair<const char*, Button>, 3> plainClicks{
        {{"Start", Button::Start}, {"Pause", Button::Pause}, {"Reset", Button::Reset}}};
    for (const auto& [name, button] : plainClicks) {
        // True means that the click was sent, not that the button acted on it. The rows in which a
        // state ignores a button rely on this and judge by the state afterwards.
        if (action == name) {
            program.Click(button);
            return true;
        }
    }
    if (action == "Tick") {
        program.Tick();
        return true;
    }
    if (action == "Help") {
        ModalAnswer help(ModalAnswer::Close());
        program.Click(Button::Help);
        // Not just any modal window will do: the one that came must be the program's own help
        // window.
        return help.Seen() == &program.FormHelp;
    }
    if (action == "Close answered No") {
        ModalAnswer question(ModalAnswer::Press(QMessageBox::No));
        program.Click(Button::Close);
        return question.Came();
    }
    if (action == "Game over") {
        // The answer makes no difference to the outcome; gameOverGoesIdleAndDropsTicks runs with
        // both.
        ModalAnswer notice(ModalAnswer::Press(QMessageBox::Yes));
        return program.TickUntilGameOver(notice) > 0;
    }
    return false;
}

QString Describe(const GameState& state) {
    return QString::fromStdString(falquin_test::StateText(state));
}

// Empty when the two states are equal; otherwise both, for the failure message.
QString StateDifference(const GameState& actual, const GameState& expected) {
    if (actual == expected) return {};
    return Describe(actual) + "\nexpected\n" + Describe(expected);
}

using falquin_test::FilledCells;

// Throws from its event handler, as a failing handler of the window would.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        // Just the User event posted by the test throws. Other events take QObject's normal path,
        // so the failure comes at a known moment.
        if (event->type() == QEvent::User) throw std::runtime_error("the handler failed");
        return QObject::event(event);
    }
};

}  // namespace

class tst_Main : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void startsIdleWithItsLayout();
    void controlsStandWhereTheyBelong_data();
    void controlsStandWhereTheyBelong();
    void stateTable_data();
    void stateTable();
    void accessKeysClickTheirButtons_data();
    void accessKeysClickTheirButtons();

    void keysCallTheirCommands_data();
    void keysCallTheirCommands();
    void keysActWheneverAFigureIsInPlay_data();
    void keysActWheneverAFigureIsInPlay();
    void smallButtonsLeaveTheKeysWithTheWindow();

    void readoutsChangeOnlyAtTheNextTick();
    void timerTakesEachLevelsIntervalExactly();
    void resetEmptiesTheGlassAtOnce();
    void gameOverGoesIdleAndDropsTicks_data();
    void gameOverGoesIdleAndDropsTicks();
    void startAfterGameOverMovesTheFigureLeftInPlay();
    void helpFreezesAndRestoresTheTimer_data();
    void helpFreezesAndRestoresTheTimer();
    void closeAnsweredNoLetsTheGameGoOn();
    void clickRightAfterAModalClosesIsTaken_data();
    void clickRightAfterAModalClosesIsTaken();
    void closeAnsweredYesEndsTheMessageLoop();
    void closeBoxEndsTheProgramWithoutAsking();
    void exceptionInAHandlerIsShownAndFailsTheLoop();
};

void tst_Main::cleanup() {
    // Runs after each test and each data row, so a window left open fails the test that left it
    // and not a later one.
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

void tst_Main::startsIdleWithItsLayout() {
    Program program(AnySeed);
    QCOMPARE(program.Form1.windowTitle(), QString::fromUtf8(WindowTitle));
    QCOMPARE(program.Form1.size(), QSize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight));
    // Equal minimum and maximum sizes are what keep the player from resizing the window.
    QCOMPARE(program.Form1.minimumSize(), program.Form1.maximumSize());
    const Qt::WindowFlags flags = program.Form1.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(program.WindowState(), Idle);
    QCOMPARE(program.Label(Readout::Level)->text(), QString("1"));
    QCOMPARE(program.Label(Readout::Score)->text(), QString("0"));
    QCOMPARE(program.Timer1()->interval(), Game::StartInterval);
    // Qt's default coarse timer may be off by up to 5 percent of the interval; the levels need
    // better than that.
    QCOMPARE(program.Timer1()->timerType(), Qt::PreciseTimer);
    QCOMPARE(program.Form1.font().family(), QString::fromUtf8(WindowFontFamily));
    QCOMPARE(program.Form1.font().pixelSize(), WindowFontHeight);
    for (Readout readout : ValuesOf<Readout>()) {
        QCOMPARE(program.Heading(readout)->text(), QString::fromUtf8(ReadoutName(readout)));
        QCOMPARE(program.Heading(readout)->font().pixelSize(), MainWindowLayout.HeadingHeight);
        QVERIFY(program.Heading(readout)->font().bold());
        QVERIFY(!program.Label(readout)->font().bold());
    }

    // Every button of the model's tables, with its face.
    for (Button button : ValuesOf<Button>()) {
        const QToolButton* shown = program.Button(button);
        // Checked before use: QVERIFY2 leaves the test on a null pointer, so the lines below can
        // follow it.
        QVERIFY2(shown != nullptr, qPrintable(ObjectName(button)));
        // A button that took the focus on a click would take the arrow keys and Space away from
        // the window; smallButtonsLeaveTheKeysWithTheWindow checks the effect.
        QCOMPARE(shown->focusPolicy(), Qt::NoFocus);
        QCOMPARE(shown->toolTip(), QString::fromUtf8(FaceOf(button).Hint));
        QCOMPARE(shown->text(), QString::fromUtf8(FaceOf(button).Caption));
    }
}

void tst_Main::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<Control>("control");
    for (Control control : ValuesOf<Control>())
        QTest::newRow(NameOf(control).data()) << control;
}

// Every control of the model's layout table, where the table puts it. Labels fit their
// text: only their top-left corner is fixed.
void tst_Main::controlsStandWhereTheyBelong() {
    QFETCH(Control, control);
    // The window is not shown here: the places must hold as soon as it is built.
    Program program(AnySeed);
    const auto* shown = program.Form1.findChild<QWidget*>(ObjectName(control));
    QVERIFY(shown != nullptr);
    const QRect place = GlassPainter::ToQRect(MainWindowLayout.Place(control));
    // A place without width or height marks a control that is sized by its text. Its corner is
    // still the table's, and its size must be what the control itself asks for.
    if (place.isEmpty()) {
        QCOMPARE(shown->pos(), place.topLeft());
        QCOMPARE(shown->size(), shown->sizeHint());
    } else {
        QCOMPARE(shown->geometry(), place);
    }
}

void tst_Main::stateTable_data() {
    // A row is a path from a fresh window: words for Perform, carried out in order, and the state
    // that must stand at the end. The empty list checks the start-up state itself.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start-up") << QStringList{} << Idle;
    QTest::newRow("Start") << QStringList{"Start"} << Running;
    QTest::newRow("Pause") << QStringList{"Start", "Pause"} << Paused;
    QTest::newRow("Pause twice") << QStringList{"Start", "Pause", "Pause"} << Running;
    QTest::newRow("Reset") << QStringList{"Start", "Tick", "Reset"} << Running;
    QTest::newRow("Help while idle") << QStringList{"Help"} << Idle;
    QTest::newRow("Help while running") << QStringList{"Start", "Help"} << Running;
    QTest::newRow("Help while paused") << QStringList{"Start", "Pause", "Help"} << Paused;
    QTest::newRow("Close answered No while idle") << QStringList{"Close answered No"} << Idle;
    QTest::newRow("Close answered No while running")
        << QStringList{"Start", "Close answered No"} << Running;
    QTest::newRow("game over") << QStringList{"Start", "Game over"} << Idle;
    QTest::newRow("Start after a game over")
        << QStringList{"Start", "Game over", "Start"} << Running;
    // In this row and the next, buttons are clicked in a state where they must have no effect.
    // Perform reports those clicks as done, so the unchanged state is the whole check.
    QTest::newRow("idle ignores Pause and Reset") << QStringList{"Pause", "Reset"} << Idle;
    QTest::newRow("paused ignores Start and Reset")
        << QStringList{"Start", "Pause", "Start", "Reset"} << Paused;
}

void tst_Main::stateTable() {
    QFETCH(QStringList, actions);
    QFETCH(QString, expected);
    Program program(AnySeed);
    QVERIFY(program.Show());
    // The action's name is the failure message, which tells at which step of the path the row
    // broke.
    for (const QString& action : actions) QVERIFY2(Perform(program, action), qPrintable(action));
    QCOMPARE(program.WindowState(), expected);
}

void tst_Main::accessKeysClickTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Button>("button");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("Alt+S") << int(Qt::Key_S) << Button::Start << QStringList{};
    // Pause and Reset are ignored while idle, so their rows start the game first.
    QTest::newRow("Alt+P") << int(Qt::Key_P) << Button::Pause << QStringList{"Start"};
    QTest::newRow("Alt+R") << int(Qt::Key_R) << Button::Reset << QStringList{"Start"};
    QTest::newRow("Alt+H") << int(Qt::Key_H) << Button::Help << QStringList{};
    QTest::newRow("Alt+C") << int(Qt::Key_C) << Button::Close << QStringList{};
}

void tst_Main::accessKeysClickTheirButtons() {
    QFETCH(int, key);
    QFETCH(Button, button);
    QFETCH(QStringList, before);
    Program program(AnySeed);
    QVERIFY(program.Show());
    for (const QString& action : before) QVERIFY(Perform(program, action));
    QSignalSpy clicks(program.Button(button), &QToolButton::clicked);
    // Alt+H and Alt+C open a modal window, so an answer stands ready before the key is sent. In
    // the other rows it has nothing to do.
    ModalAnswer anyBox(ModalAnswer::Press(QMessageBox::No));
    program.Key(key, Qt::AltModifier);
    // Qt shows a button pressed for a moment when its access key is used and sends clicked after
    // that, so the count has to be waited for.
    QTRY_COMPARE(clicks.count(), 1);
}

void tst_Main::keysCallTheirCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    // The command is the Game method that the key must amount to; an empty one means that the key
    // must leave the game as it is.
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << "DropFigure";
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "MoveLeft";
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "TurnFigure";
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << "MoveRight";
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "StepDown";
    // Shift, Ctrl and the keypad flag must not change what an arrow key does.
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << "MoveLeft";
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << "StepDown";
    QTest::newRow("keypad Right") << int(Qt::Key_Right) << int(Qt::KeypadModifier) << "MoveRight";
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "";
    QTest::newRow("End") << int(Qt::Key_End) << 0 << "";
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << "";
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << "";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "";
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "";
    // Without Alt the letter is no access key, so it must do nothing at all.
    QTest::newRow("letter S") << int(Qt::Key_S) << 0 << "";
}

void tst_Main::keysCallTheirCommands() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);
    static constexpr std::array<std::pair<const char*, void (Game::*)()>, 5> commands{{
        {"DropFigure", &Game::DropFigure}, {"MoveLeft", &Game::MoveLeft},
        {"TurnFigure", &Game::TurnFigure}, {"MoveRight", &Game::MoveRight},
        {"StepDown", &Game::StepDown},
    }};
    Program program(AnySeed);
    Reference reference(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    // The first tick brings a figure in and the next two lower it, so one is in play when the key
    // arrives.
    program.Tick(3);
    reference.Tick(3);
    // An empty command matches no name, so the reference keeps the state it has after its three
    // ticks, and the window must still equal it.
    for (const auto& [name, call] : commands)
        if (command == name) (reference.game.*call)();

    program.Key(key, Qt::KeyboardModifiers(modifiers));
    const QString difference = StateDifference(program.Form1.State(), reference.game.State());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // This matters most for Tab, which in Qt normally moves the focus to another widget.
    QCOMPARE(QApplication::focusWidget(), &program.Form1);
}

void tst_Main::keysActWheneverAFigureIsInPlay_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("acts");
    // What counts is a figure in play, not a running timer. Pausing leaves the figure there, and
    // so does a game over, while after Start or Reset there is none until the next tick.
    QTest::newRow("idle at start-up") << QStringList{} << false;
    QTest::newRow("running, before the first figure") << QStringList{"Start"} << false;
    QTest::newRow("running") << QStringList{"Start", "Tick"} << true;
    QTest::newRow("paused") << QStringList{"Start", "Tick", "Pause"} << true;
    QTest::newRow("idle after a game over") << QStringList{"Start", "Game over"} << true;
    QTest::newRow("after a reset") << QStringList{"Start", "Tick", "Reset"} << false;
}

void tst_Main::keysActWheneverAFigureIsInPlay() {
    QFETCH(QStringList, before);
    QFETCH(bool, acts);
    Program program(AnySeed);
    QVERIFY(program.Show());
    for (const QString& action : before) QVERIFY(Perform(program, action));
    // Taken by value, so that it still holds the state from before the two keys.
    const GameState start = program.Form1.State();

    program.Key(Qt::Key_Left);
    // With a figure in play, Left takes one from the column and the step down adds 5 to the score;
    // without one, both numbers must stay as they were.
    QCOMPARE(program.Form1.State().Figure.FigureCol, start.Figure.FigureCol - (acts ? 1 : 0));
    program.Key(Qt::Key_Down);
    QCOMPARE(program.Form1.State().Score, start.Score + (acts ? 5 : 0));
}

void tst_Main::smallButtonsLeaveTheKeysWithTheWindow() {
    Program program(AnySeed);
    Reference reference(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    program.Tick(2);
    reference.Tick(2);

    program.Click(Button::MoveRight);  // MoveRight
    program.Key(Qt::Key_Tab);
    program.Key(Qt::Key_Up);
    program.Click(Button::Put);  // Put: one row down, not a drop
    program.Key(Qt::Key_Left);
    // The same inputs as engine calls, in the same order: the right button, Up, Put and Left. Tab
    // has no call here because it must not reach the game.
    for (auto call : {&Game::MoveRight, &Game::TurnFigure, &Game::StepDown, &Game::MoveLeft})
        (reference.game.*call)();

    const QString difference = StateDifference(program.Form1.State(), reference.game.State());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(QApplication::focusWidget(), &program.Form1);
}

void tst_Main::readoutsChangeOnlyAtTheNextTick() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    // Level and score in one string, so "1 5" stands for level 1 and 5 points.
    const auto readouts = [&] { return program.Label(Readout::Level)->text() + " " + program.Label(Readout::Score)->text(); };
    program.Click(Button::Start);
    program.Tick();
    program.Key(Qt::Key_Down);
    // The engine scores the step at once, while the label still shows what the last tick wrote.
    QCOMPARE(program.Form1.State().Score, 5);
    QCOMPARE(readouts(), QString("1 0"));
    program.Tick();
    QCOMPARE(readouts(), QString("1 5"));

    program.Key(Qt::Key_Space);
    program.Tick();  // the landing scores the figure
    // The tick writes the labels first and lands the figure afterwards. It therefore shows 10, the
    // score before the landing, while the state already holds more.
    QCOMPARE(readouts(), QString("1 10"));
    const int landed = program.Form1.State().Score;
    QVERIFY(landed > 10);
    // This tick also brings in the next figure, which the steps down below need.
    program.Tick();
    QCOMPARE(readouts(), QString("1 %1").arg(landed));

    // Points past the first threshold give level 2 at the next landing, shown one tick
    // later. Each step down scores, so a few hundred of them pass it.
    const std::int32_t threshold = Game::LevelThresholds.front().Above;
    // The score has to go above the threshold and not just reach it, hence <=. The limit on the
    // steps ends the loop if the score stops growing, and the check after it reports that.
    for (int steps = 0; steps < 1000 && program.Form1.State().Score <= threshold; ++steps)
        program.Key(Qt::Key_Down);
    QVERIFY2(program.Form1.State().Score > threshold, "the steps down never passed the threshold");
    program.Tick();
    // After the landing tick the engine is at level 2 and the timer already has the new interval;
    // just the label lags behind by a tick.
    QCOMPARE(program.Form1.State().Level, 2);
    QCOMPARE(program.Label(Readout::Level)->text(), QString("1"));
    QCOMPARE(program.Timer1()->interval(), Game::TickInterval(2));
    program.Tick();
    QCOMPARE(program.Label(Readout::Level)->text(), QString("2"));
    QCOMPARE(program.Label(Readout::Score)->text(), QString::number(program.Form1.State().Score));
}

// The timer runs at the engine's interval for every level, to the millisecond: a timer
// that rounds to its own grain would tick 10 ms apart at level 7. A figure resting in
// play scores for every step down without landing, so the score passes each threshold
// before the tick that lands it.
void tst_Main::timerTakesEachLevelsIntervalExactly() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    program.Tick();
    // The thresholds have to come in rising order: if the score were already above one, no key
    // would be pressed in that round and the figure would not be at rest for the landing tick.
    for (const Game::LevelThreshold& threshold : Game::LevelThresholds) {
        // Without a figure in play Down scores nothing, and the loop below would run out.
        QVERIFY(program.Form1.State().FigureInPlay);
        for (int steps = 0; steps < 5000 && program.Form1.State().Score <= threshold.Above; ++steps)
            program.Key(Qt::Key_Down);
        QVERIFY2(program.Form1.State().Score > threshold.Above, "the steps down never passed the threshold");
        program.Tick();  // it cannot fall: it lands
        QVERIFY(!program.Form1.State().FigureInPlay);
        QCOMPARE(program.Form1.State().Level, threshold.Level);
        QCOMPARE(program.Timer1()->interval(), int{Game::TickInterval(threshold.Level)});
        // Asked again at each level, because a change of interval must leave the timer precise.
        QCOMPARE(program.Timer1()->timerType(), Qt::PreciseTimer);
        // Without this tick the next round would begin with no figure in play.
        program.Tick();  // the next figure enters
    }
}

void tst_Main::resetEmptiesTheGlassAtOnce() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    program.Tick();
    program.Key(Qt::Key_Space);
    program.Tick(3);  // landed, the next figure in, one row down
    const GameState before = program.Form1.State();
    const int shownFilled = FilledCells(before.Glass);
    // A figure has four cells, so more than four means that both the landed one and the one in
    // play are counted.
    QVERIFY(shownFilled > 4);

    program.Click(Button::Reset);
    // Reset empties the engine's glass at once but redraws nothing: the painter still counts the
    // old cells as drawn and the score label keeps the old number. The next tick brings the window
    // up to date.
    QCOMPARE(FilledCells(program.Form1.State().Glass), 0);
    QCOMPARE(program.Form1.Painter().Cells().DrawnGlassCells(), shownFilled);
    QVERIFY2(GlassMismatch(program.Screen(), program.Form1).isEmpty(), "screen");
    QCOMPARE(program.WindowState(), Running);
    QCOMPARE(program.Label(Readout::Score)->text(), QString::number(before.Score));

    program.Tick();
    QCOMPARE(program.Label(Readout::Level)->text(), QString("1"));
    QCOMPARE(program.Label(Readout::Score)->text(), QString("0"));
    // The figure announced before the reset is the first of the new game, so the preview kept its
    // word.
    QCOMPARE(program.Form1.State().Figure.FigureKind, before.NextKind);
}

void tst_Main::gameOverGoesIdleAndDropsTicks_data() {
    QTest::addColumn<int>("answer");
    // Both answers must lead to the same result, so the test below makes no difference between
    // them.
    QTest::newRow("Yes") << int(QMessageBox::Yes);
    QTest::newRow("No") << int(QMessageBox::No);
}

void tst_Main::gameOverGoesIdleAndDropsTicks() {
    QFETCH(int, answer);
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);

    // The callback just notes what it saw, and the checks come after the box has closed: a QVERIFY
    // inside the lambda would leave the lambda and not the test.
    bool timerRanMeanwhile = false;
    bool tickDropped = false;
    ModalAnswer notice(ModalAnswer::Press(QMessageBox::StandardButton(answer)), [&](QWidget*) {
        timerRanMeanwhile = program.Timer1()->isActive();
        const GameState before = program.Form1.State();
        const QString readout = program.Label(Readout::Score)->text();
        // The timer keeps running behind the notice, so a tick can arrive while it is open. Such a
        // tick must change neither the state nor the readout, and it is not in the count that
        // TickUntilGameOver returns.
        program.Tick();
        tickDropped = program.Form1.State() == before && program.Label(Readout::Score)->text() == readout;
    });
    const int ticks = program.TickUntilGameOver(notice);
    QVERIFY2(ticks > 0, "the game-over notice never came");
    QCOMPARE(notice.Text(), QString::fromUtf8(GameOverNotice));
    QCOMPARE(notice.Icon(), QMessageBox::Information);
    QCOMPARE(notice.Buttons(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(timerRanMeanwhile);
    QVERIFY(tickDropped);

    Reference reference(AnySeed);
    // Stops one tick short, because the labels are written at the start of a tick: the last one
    // shows the level and score of this state and then ends the game, which sets the score to 0.
    // The window must therefore show the final result while its state already holds 0.
    reference.Tick(ticks - 1);
    const GameState lastTick = reference.game.State();
    reference.Tick(1);
    const QString difference = StateDifference(program.Form1.State(), reference.game.State());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(program.WindowState(), Idle);
    QCOMPARE(program.Form1.State().Score, 0);
    QCOMPARE(program.Label(Readout::Level)->text(), QString::number(lastTick.Level));
    QCOMPARE(program.Label(Readout::Score)->text(), QString::number(lastTick.Score));
    QVERIFY2(GlassMismatch(program.Screen(), program.Form1).isEmpty(), "screen");
}

void tst_Main::startAfterGameOverMovesTheFigureLeftInPlay() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    QVERIFY(Perform(program, "Game over"));
    // Taken by value, to compare with after the key, the Start and the tick.
    const GameState over = program.Form1.State();
    program.Key(Qt::Key_Down);

    program.Click(Button::Start);
    program.Tick();
    const GameState& now = program.Form1.State();
    QCOMPARE(now.NextKind, over.NextKind);
    QCOMPARE(now.Figure.FigureKind, over.Figure.FigureKind);
    // One row comes from the Down pressed while idle and one from the tick after Start. Start
    // neither takes a new figure nor clears the score, so the 5 points for that Down are what the
    // readout shows.
    QCOMPARE(now.Figure.FigureRow, over.Figure.FigureRow + 2);
    QCOMPARE(program.Label(Readout::Level)->text(), QString("1"));
    QCOMPARE(program.Label(Readout::Score)->text(), QString("5"));
}

void tst_Main::helpFreezesAndRestoresTheTimer_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("runningAfter");
    QTest::newRow("running") << QStringList{"Start", "Tick"} << true;
    QTest::newRow("paused") << QStringList{"Start", "Tick", "Pause"} << false;
    QTest::newRow("idle") << QStringList{} << false;
}

void tst_Main::helpFreezesAndRestoresTheTimer() {
    QFETCH(QStringList, before);
    QFETCH(bool, runningAfter);
    Program program(AnySeed);
    QVERIFY(program.Show());
    for (const QString& action : before) QVERIFY(Perform(program, action));
    const GameState start = program.Form1.State();
    const QString windowState = program.WindowState();

    bool timerStopped = false;
    bool gameStoodStill = false;
    ModalAnswer help(ModalAnswer::Close(), [&](QWidget*) {
        timerStopped = !program.Timer1()->isActive();
        // Keys sent while the help window is open must not reach the game, or this Left would
        // change the figure's column.
        program.Key(Qt::Key_Left);
        program.Key(Qt::Key_Space);
        // Two whole intervals, long enough for a timer that was still running to tick and give
        // itself away.
        QTest::qWait(2 * program.Timer1()->interval());
        gameStoodStill = program.Form1.State() == start;
    });
    program.Click(Button::Help);
    QVERIFY2(help.Seen() == &program.FormHelp, "the help window never came");
    QVERIFY(timerStopped);
    QVERIFY(gameStoodStill);
    // Closing the help window must restart the timer just where it ran before; a paused or idle
    // game must not begin to move.
    QCOMPARE(program.Timer1()->isActive(), runningAfter);
    QCOMPARE(program.WindowState(), windowState);
}

void tst_Main::closeAnsweredNoLetsTheGameGoOn() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    program.Tick();
    const int row = program.Form1.State().Figure.FigureRow;

    bool ticked = false;
    ModalAnswer question(ModalAnswer::Press(QMessageBox::No), [&](QWidget*) {
        // Waits up to three seconds for a real timeout, with the question still open. Unlike the
        // help window, the close question does not stop the timer.
        ticked = QSignalSpy(program.Timer1(), &QTimer::timeout).wait(3000);
    });
    program.Click(Button::Close);
    QVERIFY2(question.Came(), "the close question never came");
    QCOMPARE(question.Text(), QString::fromUtf8(CloseQuestion));
    QCOMPARE(question.Icon(), QMessageBox::Question);
    QCOMPARE(question.Buttons(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(ticked);
    // The one timeout that the spy waited for has lowered the figure by one row.
    QCOMPARE(program.Form1.State().Figure.FigureRow, row + 1);
    QCOMPARE(program.WindowState(), Running);
}

// A click handled in the same turn of the modal window's loop as the key or click that
// closed it, before that loop has returned: the game takes it, as it takes one a moment
// later.
void tst_Main::clickRightAfterAModalClosesIsTaken_data() {
    QTest::addColumn<int>("opener");
    QTest::addColumn<bool>("answerNo");
    QTest::newRow("help") << int(Button::Help) << false;
    QTest::newRow("close question") << int(Button::Close) << true;
}

void tst_Main::clickRightAfterAModalClosesIsTaken() {
    QFETCH(int, opener);
    QFETCH(bool, answerNo);
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    // Given a single function, ModalAnswer leaves the closing to it. That lets the window be
    // closed and Pause be clicked in one go, with no return to the loop in between.
    ModalAnswer modal([&](QWidget* window) {
        if (answerNo)
            ModalAnswer::Press(QMessageBox::No)(window);
        else
            window->close();
        program.Click(Button::Pause);
    });
    program.Click(Button(opener));
    QVERIFY2(modal.Came(), "the modal window never came");
    // The game was started before, so Paused shows that the click on Pause was taken; had it been
    // lost, the state would still be Running.
    QCOMPARE(program.WindowState(), Paused);
}

void tst_Main::closeAnsweredYesEndsTheMessageLoop() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    ModalAnswer question(ModalAnswer::Press(QMessageBox::Yes));
    // Queued to run once exec() below has started, because quitting has no effect on a loop that
    // is not yet running.
    QTimer::singleShot(0, &program.Form1, [&] { program.Click(Button::Close); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the loop is not ended in time, it returns 99 and the comparison with 0 fails, instead of
    // the test hanging.
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(question.Came());
}

// The title bar's close box ends the program at once: only the Close button asks.
void tst_Main::closeBoxEndsTheProgramWithoutAsking() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    // No box is expected. The answer stands ready so that one which came after all would be
    // closed, and Came() would then report it.
    ModalAnswer question(ModalAnswer::Press(QMessageBox::No));
    QTimer::singleShot(0, &program.Form1, [&] { program.Form1.close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY2(!question.Came(), "the close box asked");
    QVERIFY(!program.Form1.isVisible());
}

void tst_Main::exceptionInAHandlerIsShownAndFailsTheLoop() {
    ThrowingObject failing;
    ModalAnswer error(ModalAnswer::Press(QMessageBox::Ok));
    // Posted rather than sent, so that the exception is thrown inside the loop started below. The
    // event queue owns the event and deletes it.
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    // The exception must not end the process: its text is shown in a box, and once that is
    // answered the loop returns with the failure code. No main window is needed for this.
    QCOMPARE(QCoreApplication::exec(), EXIT_FAILURE);
    QVERIFY(error.Came());
    QCOMPARE(error.Text(), QString("the handler failed"));
    QCOMPARE(error.Icon(), QMessageBox::Critical);
}

int main(int argc, char** argv) {
    const auto application = TProgram::MakeApplication(argc, argv);
    // Qt then takes the screen as 96 dpi whatever the platform reports, so text sized in points
    // does not depend on that setting.
    application->setAttribute(Qt::AA_Use96Dpi, true);
    tst_Main test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main.moc"
