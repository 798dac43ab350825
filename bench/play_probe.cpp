// CPU probe: how much processor time the game's window takes, and how often it wakes up,
// while it is idle after start-up, while a game is paused, and while it plays at level 7
// (a tick every 9 ms). It starts the window as the program does (seeded), drives it with
// button clicks and key presses sent to the window, and prints one line per phase:
//
//   phase=<idle|paused|level7> seconds=<wall> cpu_ms=<user+system, all threads>
//   cpu_pct=<of one core> wakeups=<voluntary context switches> ...
//
// Level 7 is reached by score, the only way the window offers: with the game paused and a
// figure in play, Down key presses (5 points each) take the score past 12000, and the
// landing on the next tick raises the level. A simple player then keeps the game going:
// right after each new figure enters it works out, on a copy of the game, the turn and
// the column that leave the lowest and smoothest stack, and sends the Up, Left and Right
// presses that take the figure there; the figure then falls tick by tick. Its planning
// time is measured on its own (planner_ms) and is part of cpu_ms; the key presses it
// sends are play. Should the stack still grow into the top rows, Reset and the Down
// presses that regain level 7 count as play too (resets=).
//
// With FALQUIN_XSERVER_PID set, each line also gives the X server's CPU time in the phase.
//
// Usage: play_probe [seconds per phase, default 10] [level-7 rounds, default 1]
// Each round at level 7 is measured and reported on its own, one after the other.

#include "CommandLine.h"
#include "ControlNames.h"
#include "Game.h"
#include "Glass.h"
#include "NullHost.h"
#include "Program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t Seed = 7;
constexpr std::int32_t Level7Above = Game::LevelThresholds.back().Above;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// utime + stime of another process, in seconds; negative when it cannot be read.
double ProcessCpuSeconds(const char* pid) {
    if (pid == nullptr) return -1;
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    // Fields 3 (state) to 15 (stime); utime is field 14.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stol(field);
        if (number == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Sample {
    Clock::time_point wall;
    double cpu;       // this process, every thread
    long voluntary;   // this process, every thread: each one is a sleep, so a wake-up
    long involuntary;
    double server;    // the X server, or negative
};

Sample TakeSample() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {Clock::now(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_nvcsw,
            usage.ru_nivcsw, ProcessCpuSeconds(std::getenv("FALQUIN_XSERVER_PID"))};
}

// Runs the message loop for `ms` milliseconds.
void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the message loop until `done` holds, looking every 5 ms; false after `timeoutMs`.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs) return false;
        RunFor(5);
    }
    return true;
}

void Press(QWidget& window, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

// How good a glass is to play on, the higher the better: full rows count for it (the
// next tick removes them), the stack's height, the holes under it and its roughness
// against it.
double Evaluate(const Glass& glass) {
    std::array<int, GlassCols> height{};
    std::array<int, GlassCols> filled{};
    int rows = 0;
    int kept = 0;  // rows kept so far, counted from the floor
    for (int r = GlassRows; r >= 1; --r) {
        bool full = true;
        for (int c = 1; c <= GlassCols; ++c) full = full && glass.Cell(r, c) != EmptyCell;
        if (full) {
            ++rows;
            continue;
        }
        ++kept;
        for (int c = 1; c <= GlassCols; ++c)
            if (glass.Cell(r, c) != EmptyCell) {
                height[c - 1] = kept;
                ++filled[c - 1];
            }
    }
    int total = 0;
    int holes = 0;
    int roughness = 0;
    for (int c = 0; c < GlassCols; ++c) {
        total += height[c];
        holes += height[c] - filled[c];
        if (c > 0) roughness += std::abs(height[c] - height[c - 1]);
    }
    return 0.76 * rows - 0.51 * total - 0.36 * holes - 0.18 * roughness;
}

struct Plan {
    int turns{};
    int steps{};  // negative: to the left
    Figure at{};  // where the figure is to be when the presses are done
};

// The best turn and column for the figure that has just entered, tried on a copy.
Plan BestPlan(const GameState& now) {
    NullHost host;
    Game trial(host, 0);
    Plan best;
    double bestValue = -std::numeric_limits<double>::infinity();
    for (int turns = 0; turns < 4; ++turns) {
        for (const int direction : {-1, 1}) {
            for (int steps = direction < 0 ? 0 : 1; steps <= GlassCols; ++steps) {
                trial.SetState(now);
                for (int t = 0; t < turns; ++t) trial.TurnFigure();
                const int from = trial.State().Figure.FigureCol;
                for (int s = 0; s < steps; ++s) direction < 0 ? trial.MoveLeft() : trial.MoveRight();
                if (std::abs(trial.State().Figure.FigureCol - from) != steps) break;
                // The drop leaves the figure out of the glass, a row above the refused
                // step: the landing tick puts it back there. So does this.
                trial.DropFigure();
                GameState landed = trial.State();
                PlaceFigure(landed.Glass, landed.Figure, PlaceMode::Fall);
                const double value = Evaluate(landed.Glass);
                if (value > bestValue) {
                    bestValue = value;
                    best = {turns, direction * steps, {}};
                    // Put back the figure as it stood before the drop.
                    trial.SetState(now);
                    for (int t = 0; t < turns; ++t) trial.TurnFigure();
                    for (int s = 0; s < steps; ++s) direction < 0 ? trial.MoveLeft() : trial.MoveRight();
                    best.at = trial.State().Figure;
                }
            }
        }
    }
    return best;
}

// Plays the game in the window, reacting to each tick after the window has handled it.
class Player : public QObject {
public:
    Player(TForm1& form, QAbstractButton& start, QAbstractButton& reset, QTimer& timer)
        : form_(form), start_(start), reset_(reset), timer_(timer) {
        connect(&timer, &QTimer::timeout, this, &Player::AfterTick);
    }

    long ticks{};
    long figures{};
    long keys{};
    long resets{};
    long gameOvers{};
    long misplaced{};   // figures the presses did not take where the plan said
    double planning{};  // seconds of CPU

    // Down presses until the score is past level 7's threshold; needs a figure in play.
    void Rescore() {
        while (form_.State().Score <= Level7Above && form_.State().FigureInPlay) Send(Qt::Key_Down);
    }

private:
    void Send(Qt::Key key) {
        Press(form_, key);
        ++keys;
    }

    void AfterTick() {
        ++ticks;
        // The game-over notice runs its own message loop inside a tick: answer it.
        if (auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++gameOvers;
            notice->done(QMessageBox::Yes);
            return;
        }
        if (!timer_.isActive()) {  // the game ended and the window went idle
            start_.click();
            Rescore();
            planned_ = true;
            return;
        }
        const GameState& state = form_.State();
        if (!state.FigureInPlay) {  // landed: its cells are settled now
            planned_ = false;
            if (ReachesTop(state.Glass)) {
                ++resets;
                reset_.click();
                rescore_ = true;
            }
            return;
        }
        if (planned_) return;
        planned_ = true;
        ++figures;
        if (rescore_) {
            rescore_ = false;
            Rescore();
            return;
        }
        const double before = ThreadCpuSeconds();
        const Plan plan = BestPlan(state);
        planning += ThreadCpuSeconds() - before;
        for (int t = 0; t < plan.turns; ++t) Send(Qt::Key_Up);
        for (int s = 0; s < std::abs(plan.steps); ++s) Send(plan.steps < 0 ? Qt::Key_Left : Qt::Key_Right);
        if (!(form_.State().Figure == plan.at)) ++misplaced;
    }

    static bool ReachesTop(const Glass& glass) {
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= GlassCols; ++c)
                if (glass.Cell(r, c) != EmptyCell) return true;
        return false;
    }

    TForm1& form_;
    QAbstractButton& start_;
    QAbstractButton& reset_;
    QTimer& timer_;
    bool planned_{};
    bool rescore_{};
};

void Report(const char* phase, const Sample& from, const Sample& to, const std::string& more = {}) {
    const double wall = std::chrono::duration<double>(to.wall - from.wall).count();
    const double cpu = to.cpu - from.cpu;
    std::printf("phase=%s seconds=%.2f cpu_ms=%.1f cpu_pct=%.2f wakeups=%ld involuntary=%ld", phase, wall,
                cpu * 1e3, 100.0 * cpu / wall, to.voluntary - from.voluntary, to.involuntary - from.involuntary);
    if (from.server >= 0 && to.server >= 0) std::printf(" xserver_cpu_ms=%.0f", (to.server - from.server) * 1e3);
    std::printf("%s\n", more.c_str());
    std::fflush(stdout);
}

int Fail(const char* what) {
    std::fprintf(stderr, "play_probe: %s\n", what);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    if (seconds <= 0 || rounds <= 0) return Fail("usage: play_probe [seconds per phase] [level-7 rounds]");
    if (ReportMissingDisplay(argc, argv)) return EXIT_FAILURE;
    const auto application = TProgram::MakeApplication(argc, argv);
    TProgram program(Seed);
    TForm1& form = program.Form1;
    form.show();

    auto* start = form.findChild<QAbstractButton*>(ObjectName(Button::Start));
    auto* pause = form.findChild<QAbstractButton*>(ObjectName(Button::Pause));
    auto* reset = form.findChild<QAbstractButton*>(ObjectName(Button::Reset));
    auto* timer = form.findChild<QTimer*>(ObjectName(TimerName));
    if (start == nullptr || pause == nullptr || reset == nullptr || timer == nullptr)
        return Fail("the Start, Pause or Reset button or Timer1 not found");
    const int ms = seconds * 1000;

    // Idle after start-up: shown, settled, nothing pressed.
    RunFor(1000);
    Sample from = TakeSample();
    RunFor(ms);
    Report("idle", from, TakeSample());

    // Paused: Start, the first figure enters on the first tick, then Pause.
    start->click();
    if (!RunUntil([&] { return form.State().FigureInPlay; }, 5000)) return Fail("no figure entered after Start");
    pause->click();
    if (timer->isActive()) return Fail("Pause did not stop the timer");
    RunFor(500);
    from = TakeSample();
    RunFor(ms);
    Report("paused", from, TakeSample());

    // Level 7, by score, then play.
    Player player(form, *start, *reset, *timer);
    player.Rescore();
    pause->click();
    if (!RunUntil([&] { return form.State().Level == 7; }, 5000)) return Fail("level 7 was not reached");
    if (timer->interval() != Game::TickInterval(7)) return Fail("the tick interval at level 7 is not 9 ms");
    RunFor(500);
    bool stillLevel7 = true;
    for (int round = 0; round < rounds && stillLevel7; ++round) {
        const long ticks = player.ticks;
        const long figures = player.figures;
        const long keys = player.keys;
        const long resets = player.resets;
        const long gameOvers = player.gameOvers;
        const long misplaced = player.misplaced;
        const double planning = player.planning;
        from = TakeSample();
        RunFor(ms);
        const Sample to = TakeSample();
        stillLevel7 = form.State().Level == 7;
        char more[256];
        std::snprintf(more, sizeof more,
                      " ticks=%ld figures=%ld keys=%ld planner_ms=%.1f resets=%ld game_overs=%ld"
                      " misplaced=%ld level=%d score=%d",
                      player.ticks - ticks, player.figures - figures, player.keys - keys,
                      (player.planning - planning) * 1e3, player.resets - resets,
                      player.gameOvers - gameOvers, player.misplaced - misplaced, form.State().Level,
                      form.State().Score);
        Report("level7", from, to, more);
    }
    return stillLevel7 ? EXIT_SUCCESS : Fail("the game left level 7 during the measurement");
}
