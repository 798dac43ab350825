// The main window driven as the player drives it: clicks, keys and ticks, with every
// modal box answered by the test itself.

#include "Application.h"
#include "GlassText.h"
#include "Help.h"
#include "MainWindow.h"
#include "ModalAnswer.h"
#include "NullHost.h"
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

constexpr std::uint32_t AnySeed = 7;


// The engine alone, ticked and commanded alongside the window to say what it must hold.
struct Reference {
    explicit Reference(std::uint32_t seed) : game(host, seed) {}
    void Tick(int times) {
        for (int i = 0; i < times; ++i) game.Tick();
    }
    NullHost host{};
    Game game;
};

// The two windows as the program makes them, the main window first.
struct Program {
    explicit Program(std::uint32_t seed) : Form1(seed), FormHelp(&Form1) {
        Form1.SetFormHelp(&FormHelp);
    }

    bool Show() {
        Form1.show();
        Form1.activateWindow();
        return QTest::qWaitForWindowActive(&Form1);
    }

    QToolButton* Button(int n) {
        return Form1.findChild<QToolButton*>(QString("SpeedButton%1").arg(n));
    }
    QLabel* Label(int n) { return Form1.findChild<QLabel*>(QString("Label%1").arg(n)); }
    QTimer* Timer1() { return Form1.findChild<QTimer*>("Timer1"); }

    void Click(int n) { QTest::mouseClick(Button(n), Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Form1.windowHandle(), Qt::Key(key), modifiers);
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) Form1.Timer1Timer();
    }

    // Ticks until the game-over notice comes, answering it; returns the number of ticks,
    // or 0 if it never came.
    int TickUntilGameOver(ModalAnswer& notice) {
        for (int ticks = 1; ticks <= 5000; ++ticks) {
            Tick();
            if (notice.Came()) return ticks;
        }
        return 0;
    }

    QString WindowState() {
        const auto on = [this](int n) { return QString(Button(n)->isEnabled() ? "1" : "0"); };
        return QString("timer %1, start %2, pause %3, reset %4, small %5, help %6, close %7")
            .arg(Timer1()->isActive() ? "on" : "off", on(5), on(6), on(7),
                 on(1) + on(2) + on(3) + on(4), on(9), on(8));
    }

    // What the window system has on the screen for the window, as last flushed.
    QImage Screen() { return Form1.screen()->grabWindow(Form1.winId()).toImage(); }

    TForm1 Form1;
    TFormHelp FormHelp;
};

bool Perform(Program& program, const QString& action) {
    static constexpr std::array<std::pair<const char*, int>, 3> plainClicks{
        {{"Start", 5}, {"Pause", 6}, {"Reset", 7}}};
    for (const auto& [name, button] : plainClicks) {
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
        program.Click(9);
        return help.Seen() == &program.FormHelp;
    }
    if (action == "Close answered No") {
        ModalAnswer question(ModalAnswer::Press(QMessageBox::No));
        program.Click(8);
        return question.Came();
    }
    if (action == "Game over") {
        ModalAnswer notice(ModalAnswer::Press(QMessageBox::Yes));
        return program.TickUntilGameOver(notice) > 0;
    }
    return false;
}

QString Describe(const GameState& state) {
    return QString("level %1, score %2, in play %3, figure at col %4 row %5 turn %6\n%7")
        .arg(state.Level)
        .arg(state.Score)
        .arg(state.FigureInPlay)
        .arg(state.Figure.FigureCol)
        .arg(state.Figure.FigureRow)
        .arg(state.Figure.Turn)
        .arg(QString::fromStdString(GlassToText(state.Glass)));
}

// Empty when the two states are equal; otherwise both, for the failure message.
QString StateDifference(const GameState& actual, const GameState& expected) {
    if (actual == expected) return {};
    return Describe(actual) + "\nexpected\n" + Describe(expected);
}

// Every glass cell shown in the colour that the glass holds; empty when it is.
QString GlassMismatch(const QImage& image, const Glass& glass) {
    for (int r = 1; r <= GlassRows; ++r) {
        for (int c = 1; c <= GlassCols; ++c) {
            const CellColor color = glass.Cell(r, c);
            const QString wrong = CellMismatch(image, GlassLeft(c), GlassTop(r), 14,
                                               CellColors[color], color != EmptyCell);
            if (!wrong.isEmpty()) return QString("cell (%1, %2): %3").arg(r).arg(c).arg(wrong);
        }
    }
    return {};
}

int FilledCells(const Glass& glass) {
    return static_cast<int>(std::count_if(glass.Cells.begin(), glass.Cells.end(),
                                          [](CellColor cell) { return cell != EmptyCell; }));
}

GameState StateWithGlass(const char* picture, std::uint8_t nextKind, std::uint8_t nextColor) {
    GameState state;
    if (!GlassFromText(picture, state.Glass)) qFatal("bad glass picture");
    state.NextKind = nextKind;
    state.NextColor = nextColor;
    return state;
}

GlassPainter PlacedPainter() {
    GlassPainter painter;
    painter.Place({222, 338}, {171, 100});
    return painter;
}

// Throws from its event handler, as a failing handler of the window would.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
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
    void resetEmptiesTheGlassAtOnce();
    void gameOverGoesIdleAndDropsTicks_data();
    void gameOverGoesIdleAndDropsTicks();
    void startAfterGameOverMovesTheFigureLeftInPlay();
    void helpFreezesAndRestoresTheTimer_data();
    void helpFreezesAndRestoresTheTimer();
    void closeAnsweredNoLetsTheGameGoOn();
    void closeAnsweredYesEndsTheMessageLoop();
    void exceptionInAHandlerIsShownAndFailsTheLoop();

    void paintsCellsPixelForPixel_data();
    void paintsCellsPixelForPixel();
    void previewShowsTheNextShape_data();
    void previewShowsTheNextShape();
    void drawsOnlyTheCellsThatChanged();
    void firstPaintShowsTheWholeEmptyGlass();
    void stepOfALyingIDrawsTwoCellsAndReachesTheScreen();
};

void tst_Main::cleanup() {
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

void tst_Main::startsIdleWithItsLayout() {
    Program program(AnySeed);
    QCOMPARE(program.Form1.windowTitle(), QString("Falquin"));
    QCOMPARE(program.Form1.size(), QSize(222, 338));
    QCOMPARE(program.Form1.minimumSize(), program.Form1.maximumSize());
    const Qt::WindowFlags flags = program.Form1.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(program.WindowState(), Idle);
    QCOMPARE(program.Label(3)->text(), QString("1"));
    QCOMPARE(program.Label(4)->text(), QString("0"));
    QCOMPARE(program.Timer1()->interval(), 550);
    QCOMPARE(program.Timer1()->timerType(), Qt::PreciseTimer);
    QCOMPARE(program.Form1.font().pixelSize(), 11);
    QCOMPARE(program.Label(1)->font().pixelSize(), 12);
    QVERIFY(program.Label(1)->font().bold());
    QVERIFY(!program.Label(3)->font().bold());

    for (int n = 1; n <= 9; ++n) QCOMPARE(program.Button(n)->focusPolicy(), Qt::NoFocus);
    const std::array<const char*, 9> hints{"Move left",  "Rotate",       "Move right",
                                           "Put",        "Start game",   "Pause game",
                                           "Reset game", "Exit program", "Show help"};
    const std::array<const char*, 9> captions{"",       "",       "",       "",     "&Start",
                                              "&Pause", "&Reset", "&Close", "&Help"};
    for (int n = 1; n <= 9; ++n) {
        QCOMPARE(program.Button(n)->toolTip(), QString(hints[n - 1]));
        QCOMPARE(program.Button(n)->text(), QString(captions[n - 1]));
    }
}

void tst_Main::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Bevel3") << "Bevel3" << QRect(1, 2, 148, 330);
    QTest::newRow("SpeedButton5") << "SpeedButton5" << QRect(156, 4, 62, 20);
    QTest::newRow("SpeedButton6") << "SpeedButton6" << QRect(156, 26, 62, 21);
    QTest::newRow("SpeedButton7") << "SpeedButton7" << QRect(156, 49, 62, 20);
    QTest::newRow("SpeedButton9") << "SpeedButton9" << QRect(156, 72, 62, 20);
    QTest::newRow("Bevel4") << "Bevel4" << QRect(167, 96, 44, 31);
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(154, 126, 21, 21);
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(176, 126, 21, 21);
    QTest::newRow("SpeedButton3") << "SpeedButton3" << QRect(198, 126, 21, 21);
    QTest::newRow("SpeedButton4") << "SpeedButton4" << QRect(176, 148, 21, 21);
    QTest::newRow("Bevel1") << "Bevel1" << QRect(156, 185, 62, 18);
    QTest::newRow("Bevel2") << "Bevel2" << QRect(156, 220, 62, 17);
    QTest::newRow("SpeedButton8") << "SpeedButton8" << QRect(156, 247, 62, 21);
    // Labels fit their text: only their top-left corner is fixed.
    QTest::newRow("Label1") << "Label1" << QRect(156, 171, 0, 0);
    QTest::newRow("Label3") << "Label3" << QRect(160, 188, 0, 0);
    QTest::newRow("Label2") << "Label2" << QRect(156, 206, 0, 0);
    QTest::newRow("Label4") << "Label4" << QRect(160, 223, 0, 0);
}

void tst_Main::controlsStandWhereTheyBelong() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Program program(AnySeed);
    const auto* control = program.Form1.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    if (geometry.isEmpty()) {
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
}

void tst_Main::stateTable_data() {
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
    QTest::newRow("idle ignores Pause and Reset") << QStringList{"Pause", "Reset"} << Idle;
    QTest::newRow("paused ignores Start and Reset")
        << QStringList{"Start", "Pause", "Start", "Reset"} << Paused;
}

void tst_Main::stateTable() {
    QFETCH(QStringList, actions);
    QFETCH(QString, expected);
    Program program(AnySeed);
    QVERIFY(program.Show());
    for (const QString& action : actions) QVERIFY2(Perform(program, action), qPrintable(action));
    QCOMPARE(program.WindowState(), expected);
}

void tst_Main::accessKeysClickTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("Alt+S") << int(Qt::Key_S) << 5 << QStringList{};
    QTest::newRow("Alt+P") << int(Qt::Key_P) << 6 << QStringList{"Start"};
    QTest::newRow("Alt+R") << int(Qt::Key_R) << 7 << QStringList{"Start"};
    QTest::newRow("Alt+H") << int(Qt::Key_H) << 9 << QStringList{};
    QTest::newRow("Alt+C") << int(Qt::Key_C) << 8 << QStringList{};
}

void tst_Main::accessKeysClickTheirButtons() {
    QFETCH(int, key);
    QFETCH(int, button);
    QFETCH(QStringList, before);
    Program program(AnySeed);
    QVERIFY(program.Show());
    for (const QString& action : before) QVERIFY(Perform(program, action));
    QSignalSpy clicks(program.Button(button), &QToolButton::clicked);
    ModalAnswer anyBox(ModalAnswer::Press(QMessageBox::No));
    program.Key(key, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
}

void tst_Main::keysCallTheirCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << "DropFigure";
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "MoveLeft";
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "TurnFigure";
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << "MoveRight";
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "StepDown";
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << "MoveLeft";
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << "StepDown";
    QTest::newRow("keypad Right") << int(Qt::Key_Right) << int(Qt::KeypadModifier) << "MoveRight";
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "";
    QTest::newRow("End") << int(Qt::Key_End) << 0 << "";
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << "";
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << "";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "";
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "";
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
    program.Click(5);
    program.Tick(3);
    reference.Tick(3);
    for (const auto& [name, call] : commands)
        if (command == name) (reference.game.*call)();

    program.Key(key, Qt::KeyboardModifiers(modifiers));
    const QString difference = StateDifference(program.Form1.State(), reference.game.State());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(QApplication::focusWidget(), &program.Form1);
}

void tst_Main::keysActWheneverAFigureIsInPlay_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("acts");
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
    const GameState start = program.Form1.State();

    program.Key(Qt::Key_Left);
    QCOMPARE(program.Form1.State().Figure.FigureCol, start.Figure.FigureCol - (acts ? 1 : 0));
    program.Key(Qt::Key_Down);
    QCOMPARE(program.Form1.State().Score, start.Score + (acts ? 5 : 0));
}

void tst_Main::smallButtonsLeaveTheKeysWithTheWindow() {
    Program program(AnySeed);
    Reference reference(AnySeed);
    QVERIFY(program.Show());
    program.Click(5);
    program.Tick(2);
    reference.Tick(2);

    program.Click(3);  // MoveRight
    program.Key(Qt::Key_Tab);
    program.Key(Qt::Key_Up);
    program.Click(4);  // Put: one row down, not a drop
    program.Key(Qt::Key_Left);
    for (auto call : {&Game::MoveRight, &Game::TurnFigure, &Game::StepDown, &Game::MoveLeft})
        (reference.game.*call)();

    const QString difference = StateDifference(program.Form1.State(), reference.game.State());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(QApplication::focusWidget(), &program.Form1);
}

void tst_Main::readoutsChangeOnlyAtTheNextTick() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    const auto readouts = [&] { return program.Label(3)->text() + " " + program.Label(4)->text(); };
    program.Click(5);
    program.Tick();
    program.Key(Qt::Key_Down);
    QCOMPARE(program.Form1.State().Score, 5);
    QCOMPARE(readouts(), QString("1 0"));
    program.Tick();
    QCOMPARE(readouts(), QString("1 5"));

    program.Key(Qt::Key_Space);
    program.Tick();  // the landing scores the figure
    QCOMPARE(readouts(), QString("1 10"));
    const int landed = program.Form1.State().Score;
    QVERIFY(landed > 10);
    program.Tick();
    QCOMPARE(readouts(), QString("1 %1").arg(landed));

    // Points past 1000 give level 2 at the next landing, shown one tick later.
    while (program.Form1.State().Score <= 1000) program.Key(Qt::Key_Down);
    program.Tick();
    QCOMPARE(program.Form1.State().Level, 2);
    QCOMPARE(program.Label(3)->text(), QString("1"));
    QCOMPARE(program.Timer1()->interval(), 509);
    program.Tick();
    QCOMPARE(program.Label(3)->text(), QString("2"));
    QCOMPARE(program.Label(4)->text(), QString::number(program.Form1.State().Score));
}

void tst_Main::resetEmptiesTheGlassAtOnce() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(5);
    program.Tick();
    program.Key(Qt::Key_Space);
    program.Tick(3);  // landed, the next figure in, one row down
    const GameState before = program.Form1.State();
    const int shownFilled = FilledCells(before.Glass);
    QVERIFY(shownFilled > 4);

    program.Click(7);
    QCOMPARE(FilledCells(program.Form1.State().Glass), 0);
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), shownFilled);
    QVERIFY2(GlassMismatch(program.Screen(), program.Form1.State().Glass).isEmpty(), "screen");
    QCOMPARE(program.WindowState(), Running);
    QCOMPARE(program.Label(4)->text(), QString::number(before.Score));

    program.Tick();
    QCOMPARE(program.Label(3)->text(), QString("1"));
    QCOMPARE(program.Label(4)->text(), QString("0"));
    QCOMPARE(program.Form1.State().Figure.FigureKind, before.NextKind);
}

void tst_Main::gameOverGoesIdleAndDropsTicks_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(QMessageBox::Yes);
    QTest::newRow("No") << int(QMessageBox::No);
}

void tst_Main::gameOverGoesIdleAndDropsTicks() {
    QFETCH(int, answer);
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(5);

    bool timerRanMeanwhile = false;
    bool tickDropped = false;
    ModalAnswer notice(ModalAnswer::Press(QMessageBox::StandardButton(answer)), [&](QWidget*) {
        timerRanMeanwhile = program.Timer1()->isActive();
        const GameState before = program.Form1.State();
        const QString readout = program.Label(4)->text();
        program.Tick();
        tickDropped = program.Form1.State() == before && program.Label(4)->text() == readout;
    });
    const int ticks = program.TickUntilGameOver(notice);
    QVERIFY2(ticks > 0, "the game-over notice never came");
    QCOMPARE(notice.Text(), QString("Glass is full... Game over!"));
    QCOMPARE(notice.Icon(), QMessageBox::Information);
    QCOMPARE(notice.Buttons(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(timerRanMeanwhile);
    QVERIFY(tickDropped);

    Reference reference(AnySeed);
    reference.Tick(ticks - 1);
    const GameState lastTick = reference.game.State();
    reference.Tick(1);
    const QString difference = StateDifference(program.Form1.State(), reference.game.State());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(program.WindowState(), Idle);
    QCOMPARE(program.Form1.State().Score, 0);
    QCOMPARE(program.Label(3)->text(), QString::number(lastTick.Level));
    QCOMPARE(program.Label(4)->text(), QString::number(lastTick.Score));
    QVERIFY2(GlassMismatch(program.Screen(), program.Form1.State().Glass).isEmpty(), "screen");
}

void tst_Main::startAfterGameOverMovesTheFigureLeftInPlay() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(5);
    QVERIFY(Perform(program, "Game over"));
    const GameState over = program.Form1.State();
    program.Key(Qt::Key_Down);

    program.Click(5);
    program.Tick();
    const GameState& now = program.Form1.State();
    QCOMPARE(now.NextKind, over.NextKind);
    QCOMPARE(now.Figure.FigureKind, over.Figure.FigureKind);
    QCOMPARE(now.Figure.FigureRow, over.Figure.FigureRow + 2);
    QCOMPARE(program.Label(3)->text(), QString("1"));
    QCOMPARE(program.Label(4)->text(), QString("5"));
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
        program.Key(Qt::Key_Left);
        program.Key(Qt::Key_Space);
        QTest::qWait(2 * program.Timer1()->interval());
        gameStoodStill = program.Form1.State() == start;
    });
    program.Click(9);
    QVERIFY2(help.Seen() == &program.FormHelp, "the help window never came");
    QVERIFY(timerStopped);
    QVERIFY(gameStoodStill);
    QCOMPARE(program.Timer1()->isActive(), runningAfter);
    QCOMPARE(program.WindowState(), windowState);
}

void tst_Main::closeAnsweredNoLetsTheGameGoOn() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    program.Click(5);
    program.Tick();
    const int row = program.Form1.State().Figure.FigureRow;

    bool ticked = false;
    ModalAnswer question(ModalAnswer::Press(QMessageBox::No), [&](QWidget*) {
        ticked = QSignalSpy(program.Timer1(), &QTimer::timeout).wait(3000);
    });
    program.Click(8);
    QVERIFY2(question.Came(), "the close question never came");
    QCOMPARE(question.Text(), QString("프로그램을 끝내시겠습니까??"));
    QCOMPARE(question.Icon(), QMessageBox::Question);
    QCOMPARE(question.Buttons(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(ticked);
    QCOMPARE(program.Form1.State().Figure.FigureRow, row + 1);
    QCOMPARE(program.WindowState(), Running);
}

void tst_Main::closeAnsweredYesEndsTheMessageLoop() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    ModalAnswer question(ModalAnswer::Press(QMessageBox::Yes));
    QTimer::singleShot(0, &program.Form1, [&] { program.Click(8); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(question.Came());
}

void tst_Main::exceptionInAHandlerIsShownAndFailsTheLoop() {
    ThrowingObject failing;
    ModalAnswer error(ModalAnswer::Press(QMessageBox::Ok));
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), EXIT_FAILURE);
    QVERIFY(error.Came());
    QCOMPARE(error.Text(), QString("the handler failed"));
    QCOMPARE(error.Icon(), QMessageBox::Critical);
}

void tst_Main::paintsCellsPixelForPixel_data() {
    QTest::addColumn<bool>("inGlass");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("glass (23, 1) red") << true << 23 << 1 << true << qRgb(255, 0, 0);
    QTest::newRow("glass (23, 10) yellow") << true << 23 << 10 << true << qRgb(255, 255, 0);
    QTest::newRow("glass (22, 5) silver") << true << 22 << 5 << true << Silver;
    QTest::newRow("glass (23, 2) empty") << true << 23 << 2 << false << Navy;
    QTest::newRow("glass (1, 1) empty") << true << 1 << 1 << false << Navy;
    QTest::newRow("preview (1, 2) blue") << false << 1 << 2 << true << qRgb(0, 0, 255);
    QTest::newRow("preview (2, 1) blue") << false << 2 << 1 << true << qRgb(0, 0, 255);
    QTest::newRow("preview (1, 1) empty") << false << 1 << 1 << false << Silver;
    QTest::newRow("preview (2, 4) empty") << false << 2 << 4 << false << Silver;
}

void tst_Main::paintsCellsPixelForPixel() {
    QFETCH(bool, inGlass);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, filled);
    QFETCH(QRgb, fill);
    GlassPainter painter = PlacedPainter();
    painter.FormPaint(StateWithGlass("....1.....\n"
                                     "2........7\n",
                                     /* T */ 0, /* blue */ 4));
    const int side = inGlass ? 14 : 9;
    const int left = inGlass ? GlassLeft(col) : PreviewLeft(col);
    const int top = inGlass ? GlassTop(row) : PreviewTop(row);
    const QString wrong = CellMismatch(painter.Image(), left, top, side, fill, filled);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_Main::previewShowsTheNextShape_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("cells");
    QTest::newRow("I") << 5 << 3 << "1111 0000";
    QTest::newRow("O") << 6 << 6 << "1100 1100";
    QTest::newRow("T") << 0 << 2 << "0100 1110";
    QTest::newRow("O in silver") << 6 << 1 << "1100 1100";
}

void tst_Main::previewShowsTheNextShape() {
    QFETCH(int, kind);
    QFETCH(int, color);
    QFETCH(QString, cells);
    GlassPainter painter = PlacedPainter();
    painter.FormPaint(StateWithGlass("", std::uint8_t(kind), std::uint8_t(color)));
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const bool filled = cells[5 * (i - 1) + (j - 1)] == '1';
            const QString wrong = CellMismatch(painter.Image(), PreviewLeft(j), PreviewTop(i), 9,
                                               filled ? CellColors[color] : Silver, filled);
            QVERIFY2(wrong.isEmpty(), qPrintable(QString("(%1, %2): %3").arg(i).arg(j).arg(wrong)));
        }
    }
}

void tst_Main::drawsOnlyTheCellsThatChanged() {
    GlassPainter painter = PlacedPainter();
    GameState state = StateWithGlass("2222.22222\n", 5, 3);
    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 230);

    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 0);

    // A row removal moves a cell from one figure colour to another: drawn whole anew.
    state.Glass.Cell(23, 1) = 5;
    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 1);
    QVERIFY(painter.ShownGlass() == state.Glass.Cells);
    QString wrong =
        CellMismatch(painter.Image(), GlassLeft(1), GlassTop(23), 14, CellColors[5], true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    painter.FormPaint(state);
    QCOMPARE(painter.DrawnGlassCells(), 230);

    painter.InvalidateShown();
    state.Glass.Clear();
    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 230);
    wrong = GlassMismatch(painter.Image(), state.Glass);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_Main::firstPaintShowsTheWholeEmptyGlass() {
    Program program(AnySeed);
    QVERIFY(program.Show());
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), 230);
    QVERIFY(program.Form1.Painter().ShownGlass() == program.Form1.State().Glass.Cells);
    const QImage screen = program.Screen();
    QVERIFY2(GlassMismatch(screen, program.Form1.State().Glass).isEmpty(), "screen");
    const QRect preview(171, 100, 36, 18);
    QCOMPARE(screen.copy(preview).convertToFormat(QImage::Format_RGB32),
             program.Form1.Painter().Image().copy(preview));


    // A later paint of the whole window shows what was drawn and draws nothing anew.
    program.Click(5);
    program.Tick();
    const int drawn = program.Form1.Painter().DrawnGlassCells();
    QVERIFY(drawn < 230);
    program.Form1.repaint();
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), drawn);
    QVERIFY(program.Form1.Painter().ShownGlass() == program.Form1.State().Glass.Cells);
}

void tst_Main::stepOfALyingIDrawsTwoCellsAndReachesTheScreen() {
    Program program(SeedWhoseFirstFigureIs(5));
    QVERIFY(program.Show());
    program.Click(5);
    program.Tick();  // the I enters lying in row 1, columns 6 to 9
    program.Key(Qt::Key_Left);
    const QImage before = program.Screen();

    program.Key(Qt::Key_Right);
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), 2);
    const QImage screen = program.Screen();
    const QRgb figure = CellColors[program.Form1.State().Figure.FigureColor];
    QVERIFY(CellMismatch(before, GlassLeft(5), GlassTop(1), 14, figure, true).isEmpty());
    QString wrong = CellMismatch(screen, GlassLeft(5), GlassTop(1), 14, Navy, false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    wrong = CellMismatch(screen, GlassLeft(9), GlassTop(1), 14, figure, true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    tst_Main test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main.moc"
