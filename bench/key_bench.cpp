// Key-press benchmark: the game's window against a bare Qt window of the same size
// (BareWindow.h), side by side in one run.
//
// KeyToScreen/<side>/<upto>: with the game paused and a figure in play, each iteration
// sends a Left or a Right key press (by turns) to the window and stops the clock at one of
// three points:
//   handled    the key event has been handled: the window has drawn the changed cells and
//              repainted them, which hands the pixels to the window system;
//   processed  and the events that this left behind have been processed;
//   shown      and the X server has carried out every request so far (ScreenSync.h).
// Whatever an iteration leaves undone outside its clock is finished before the next one.
// Before timing, one key press is checked on the screen itself: the glass grabbed from
// the window system must show the cells the engine holds (the lit cell, for the bare
// window), or the benchmark reports an error instead of a time.

#include "BareWindow.h"
#include "CommandLine.h"
#include "ControlNames.h"
#include "Painter.h"
#include "Program.h"
#include "ScreenSync.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>


namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t Seed = 1;

enum Upto : std::int64_t { Handled = 0, Processed = 1, Shown = 2 };

void FinishPending() {
    QCoreApplication::processEvents();
    WaitForScreen();
}

// Sends one key press and returns the seconds until `upto`; the rest is done untimed.
double TimeKeyPress(QWidget& window, Qt::Key key, std::int64_t upto) {
    const Clock::time_point start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    if (upto >= Processed) QCoreApplication::processEvents();
    if (upto >= Shown) WaitForScreen();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    FinishPending();
    return seconds;
}

// What the window system shows of `window` inside `area` (client coordinates).
QImage Grab(QWidget& window, QRect area) {
    return window.screen()->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool Exposed(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// The game window and its hidden help window, made once: seeded, started, one tick so a
// figure is in play, then paused, so no tick falls into a measurement while the arrow
// keys still move the figure.
struct GameWindows {
    TProgram program{Seed};
    TForm1& form = program.Form1;
    std::string error;

    GameWindows() {
        if (!Exposed(form)) {
            error = "the game window was not exposed";
            return;
        }
        auto* start = form.findChild<QAbstractButton*>(ObjectName(Button::Start));
        auto* pause = form.findChild<QAbstractButton*>(ObjectName(Button::Pause));
        auto* timer = form.findChild<QTimer*>(ObjectName(TimerName));
        if (start == nullptr || pause == nullptr || timer == nullptr) {
            error = "the Start or Pause button or Timer1 not found";
            return;
        }
        start->click();
        form.Timer1Timer();
        pause->click();
        FinishPending();
        if (!form.State().FigureInPlay || timer->isActive())
            error = "no paused game with a figure in play";
    }

    // Whether the glass on the screen shows every cell as the engine holds it (the
    // middle pixel of each cell: the fill, inside the edges of a filled cell).
    bool ScreenShowsGlass() {
        const QRect area = GlassPainter::GlassArea();
        const QImage shown = Grab(form, area);
        for (int r = 1; r <= GlassRows; ++r)
            for (int c = 1; c <= GlassCols; ++c) {
                const QPoint middle = GlassPainter::ToQRect(CellPainter::GlassCell(r, c)).center() - area.topLeft();
                const QRgb wanted = CellPainter::Palette[form.State().Glass.Cell(r, c)];
                if (shown.pixel(middle) != wanted) return false;
            }
        return true;
    }
};

struct BareWindows {
    BareWindow window;
    std::string error;

    BareWindows() {
        if (BareWindow::Glass != GlassPainter::GlassArea() ||
            BareWindow::Cell != GlassPainter::ToQRect(CellPainter::GlassCell(1, 5))) {
            error = "the bare window's glass is not where the game's is";
            return;
        }
        window.move(0, 0);
        if (!Exposed(window)) error = "the bare window was not exposed";
        FinishPending();
    }

    bool ScreenShowsCell() {
        const QImage shown = Grab(window, BareWindow::Cell);
        const QRgb wanted = window.CellLit() ? qRgb(255, 255, 255) : qRgb(0, 0, 128);
        return shown.pixel(shown.rect().center()) == wanted;
    }
};

std::unique_ptr<GameWindows> gameWindows;
std::unique_ptr<BareWindows> bareWindows;

GameWindows& Game() {
    if (!gameWindows) gameWindows = std::make_unique<GameWindows>();
    return *gameWindows;
}

BareWindows& Bare() {
    if (!bareWindows) bareWindows = std::make_unique<BareWindows>();
    return *bareWindows;
}

// Both windows stay shown side by side; one that covered the other would be drawn on
// (or grabbed) only in part.
bool Overlapping() {
    return gameWindows && bareWindows &&
           gameWindows->form.frameGeometry().intersects(bareWindows->window.frameGeometry());
}

Qt::Key KeyOf(std::int64_t i) { return i % 2 == 0 ? Qt::Key_Left : Qt::Key_Right; }

void BM_KeyToScreenGame(benchmark::State& state) {
    GameWindows& game = Game();
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    if (Overlapping()) {
        state.SkipWithError("the game window covers the bare window");
        return;
    }
    TForm1& form = game.form;
    // Left then Right from where the figure stands: every press moves it.
    const int home = form.State().Figure.FigureCol;
    TimeKeyPress(form, Qt::Key_Left, Shown);
    if (form.State().Figure.FigureCol != home - 1 || !game.ScreenShowsGlass()) {
        state.SkipWithError("a Left key press did not move the figure on the screen");
        return;
    }
    TimeKeyPress(form, Qt::Key_Right, Shown);

    std::int64_t i = 0;
    std::int64_t stuck = 0;
    for (auto _ : state) {
        const Qt::Key key = KeyOf(i++);
        state.SetIterationTime(TimeKeyPress(form, key, state.range(0)));
        const int wanted = key == Qt::Key_Left ? home - 1 : home;
        if (form.State().Figure.FigureCol != wanted) ++stuck;
    }
    if (i % 2 != 0) TimeKeyPress(form, Qt::Key_Right, Shown);
    if (stuck != 0) state.SkipWithError("some key presses did not move the figure");
    if (!game.ScreenShowsGlass()) state.SkipWithError("the screen does not show the glass");
    state.counters["cells_drawn"] = form.Painter().Cells().DrawnGlassCells();
}

void BM_KeyToScreenBare(benchmark::State& state) {
    BareWindows& bare = Bare();
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    if (Overlapping()) {
        state.SkipWithError("the game window covers the bare window");
        return;
    }
    BareWindow& window = bare.window;
    const bool litBefore = window.CellLit();
    TimeKeyPress(window, Qt::Key_Left, Shown);
    if (window.CellLit() == litBefore || !bare.ScreenShowsCell()) {
        state.SkipWithError("a Left key press did not change the cell on the screen");
        return;
    }

    std::int64_t i = 0;
    const int pressesBefore = window.Presses();
    for (auto _ : state) state.SetIterationTime(TimeKeyPress(window, KeyOf(i++), state.range(0)));
    if (window.Presses() - pressesBefore != i) state.SkipWithError("some key presses were lost");
    if (!bare.ScreenShowsCell()) state.SkipWithError("the screen does not show the cell");
    state.counters["cells_drawn"] = 1;
}

double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void WithSpread(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}

void RegisterAll() {
    const std::pair<const char*, void (*)(benchmark::State&)> keySides[] = {
        {"game", BM_KeyToScreenGame}, {"bare", BM_KeyToScreenBare}};
    const std::pair<const char*, Upto> points[] = {{"handled", Handled}, {"processed", Processed}, {"shown", Shown}};
    for (const auto& [side, function] : keySides)
        for (const auto& [point, upto] : points) {
            const std::string name = std::string("KeyToScreen/") + side + "/" + point;
            auto* key = benchmark::RegisterBenchmark(name.c_str(), function);
            WithSpread(key);
            key->Arg(upto)->Unit(benchmark::kMicrosecond)->MinWarmUpTime(0.1);
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    if (ReportMissingDisplay(argc, argv)) return EXIT_FAILURE;
    const auto application = TProgram::MakeApplication(argc, argv);
    benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
    benchmark::AddCustomContext("screen_depth", std::to_string(QGuiApplication::primaryScreen()->depth()));
    benchmark::AddCustomContext("x_round_trip", OnXServer() ? "yes" : "no (not on an X server)");
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gameWindows.reset();
    bareWindows.reset();
    return EXIT_SUCCESS;
}
