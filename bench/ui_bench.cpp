// Window benchmarks: the game's window against a bare Qt window of the same size
// (BareWindow.h), side by side in one run.
//
// Startup/<side>: a start-up probe (startup_game.cpp, startup_bare.cpp) is spawned and
// timed from the spawn to the byte that it writes once its window's first paint is on
// the screen (FirstFrame.h). The probe's peak resident set, from wait4, is the counter
// peak_KiB. The spawning is done by a small launcher process (class Launcher).
//
// KeyToScreen/<side>/<upto>: in this process, with the game paused and a figure in play,
// each iteration sends a Left or a Right key press (by turns) to the window and stops the
// clock at one of three points:
//   handled    the key event has been handled: the window has drawn the changed cells and
//              repainted them, which hands the pixels to the window system;
//   processed  and the events that this left behind have been processed;
//   shown      and the X server has carried out every request so far (ScreenSync.h).
// Whatever an iteration leaves undone outside its clock is finished before the next one.
// Before timing, one key press is checked on the screen itself: the glass grabbed from
// the window system must show the cells the engine holds (the lit cell, for the bare
// window), or the benchmark reports an error instead of a time.

#include "BareWindow.h"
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
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t Seed = 1;

// ---------------------------------------------------------------- start-up

// The descriptor number the probe finds its end of the pipe under.
constexpr int ProbeFd = 3;
constexpr int ProbeTimeoutMs = 20000;

struct ProbeRun {
    double seconds{};
    long peakKiB{};
    long launcherKiB{};  // the launcher's own peak, which no probe's can be below
    char error[256]{};
};

void SetError(ProbeRun& run, const std::string& text) {
    std::snprintf(run.error, sizeof run.error, "%s", text.c_str());
}

// The environment of this process plus FALQUIN_PROBE_FD, made once.
char** ProbeEnvironment() {
    static std::vector<std::string> strings = [] {
        std::vector<std::string> all;
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp(*entry, "FALQUIN_PROBE_FD=", 17) != 0) all.emplace_back(*entry);
        all.push_back("FALQUIN_PROBE_FD=" + std::to_string(ProbeFd));
        return all;
    }();
    static std::vector<char*> pointers = [] {
        std::vector<char*> all;
        for (std::string& entry : strings) all.push_back(entry.data());
        all.push_back(nullptr);
        return all;
    }();
    return pointers.data();
}

// Spawns `path` (posix_spawn: a vfork and an exec), times it until its byte comes and
// waits for its end.
ProbeRun RunProbe(const char* path) {
    ProbeRun run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        SetError(run, "pipe failed");
        return run;
    }
    // The write end must not already be the number it is to be given in the child.
    int writeEnd = pipeFds[1];
    if (writeEnd == ProbeFd) {
        writeEnd = fcntl(pipeFds[1], F_DUPFD_CLOEXEC, ProbeFd + 1);
        close(pipeFds[1]);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, ProbeFd);
    char* argv[] = {const_cast<char*>(path), nullptr};

    pid_t child = -1;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&child, path, &actions, nullptr, argv, ProbeEnvironment());
    posix_spawn_file_actions_destroy(&actions);
    close(writeEnd);
    if (spawned != 0) {
        close(pipeFds[0]);
        SetError(run, std::string("cannot start ") + path + ": " + std::strerror(spawned));
        return run;
    }

    pollfd readable{pipeFds[0], POLLIN, 0};
    char byte = 0;
    const bool signalled = poll(&readable, 1, ProbeTimeoutMs) == 1 && read(pipeFds[0], &byte, 1) == 1;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(pipeFds[0]);
    if (!signalled) {
        kill(child, SIGKILL);
        SetError(run, std::string(path) + " did not report its first paint");
    }

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        SetError(run, "wait4 failed");
        return run;
    }
    run.peakKiB = usage.ru_maxrss;
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    run.launcherKiB = own.ru_maxrss;
    if (run.error[0] == '\0' && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        SetError(run, std::string(path) + " did not end cleanly");
    return run;
}

// The probes are started by a launcher: a small process forked from this one before Qt
// starts, which spawns, times and waits for them on request. A child's ru_maxrss is at
// least the resident set of the process it was forked from (Linux carries the old peak
// over an exec), so a probe spawned by this harness, with its windows and Qt, would report
// the harness's peak whenever that is the higher.
class Launcher {
public:
    static constexpr std::array<const char*, 2> Probes{FALQUIN_STARTUP_GAME, FALQUIN_STARTUP_BARE};

    // Forks the launcher; call before anything else in main().
    static void Start() {
        int requests[2];
        int results[2];
        if (pipe2(requests, O_CLOEXEC) != 0 || pipe2(results, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(requests[1]);
            close(results[0]);
            Serve(requests[0], results[1]);
        }
        close(requests[0]);
        close(results[1]);
        if (pid_ < 0) {
            close(requests[1]);
            close(results[0]);
            return;
        }
        requests_ = requests[1];
        results_ = results[0];
    }

    static ProbeRun Run(int probe) {
        ProbeRun run;
        if (requests_ < 0 || write(requests_, &probe, sizeof probe) != sizeof probe ||
            read(results_, &run, sizeof run) != sizeof run)
            SetError(run, "the launcher is not running");
        return run;
    }

    static void Stop() {
        if (requests_ < 0) return;
        close(requests_);
        close(results_);
        waitpid(pid_, nullptr, 0);
        requests_ = results_ = -1;
    }

private:
    [[noreturn]] static void Serve(int requests, int results) {
        int probe = 0;
        while (read(requests, &probe, sizeof probe) == sizeof probe) {
            ProbeRun run;
            if (probe >= 0 && probe < static_cast<int>(Probes.size()))
                run = RunProbe(Probes[static_cast<std::size_t>(probe)]);
            else
                SetError(run, "no such probe");
            if (write(results, &run, sizeof run) != sizeof run) break;
        }
        _exit(EXIT_SUCCESS);
    }

    static inline pid_t pid_ = -1;
    static inline int requests_ = -1;
    static inline int results_ = -1;
};

void BM_Startup(benchmark::State& state, int probe) {
    double peakKiB = 0;
    long launcherKiB = 0;
    long leastKiB = std::numeric_limits<long>::max();
    for (auto _ : state) {
        const ProbeRun run = Launcher::Run(probe);
        if (run.error[0] != '\0') {
            state.SkipWithError(run.error);
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKiB += static_cast<double>(run.peakKiB);
        launcherKiB = std::max(launcherKiB, run.launcherKiB);
        leastKiB = std::min(leastKiB, run.peakKiB);
    }
    if (launcherKiB >= leastKiB) {
        state.SkipWithError("the launcher is as big as a probe: the probes' peaks are not their own");
        return;
    }
    state.counters["peak_KiB"] = benchmark::Counter(peakKiB, benchmark::Counter::kAvgIterations);
}

// ---------------------------------------------------------------- key to screen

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
        auto* start = form.findChild<QAbstractButton*>(ObjectName(Control::Start));
        auto* pause = form.findChild<QAbstractButton*>(ObjectName(Control::Pause));
        auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer1"));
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
                const QPoint middle = GlassPainter::GlassCell(r, c).center() - area.topLeft();
                const QRgb wanted = GlassPainter::Palette[form.State().Glass.Cell(r, c)];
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
            BareWindow::Cell != GlassPainter::GlassCell(1, 5)) {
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
    state.counters["cells_drawn"] = form.Painter().DrawnGlassCells();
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
    for (const auto& [side, probe] : {std::pair{"game", 0}, std::pair{"bare", 1}}) {
        auto* startup = benchmark::RegisterBenchmark((std::string("Startup/") + side).c_str(), BM_Startup, probe);
        WithSpread(startup);
        startup->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
    }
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
    Launcher::Start();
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
    Launcher::Stop();
    gameWindows.reset();
    bareWindows.reset();
    return EXIT_SUCCESS;
}
