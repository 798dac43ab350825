// CPU floor probe: how much processor time a bare Qt window takes that does what the
// game's window does at level 7 and nothing else: a precise timer every 9 ms, and on each
// tick eight glass cells repainted in one paint. It prints one line, in play_probe's
// form, so that scripts/bench-cpu.sh can set the two side by side:
//
//   phase=bare seconds=<wall> cpu_ms=<user+system, all threads> cpu_pct=<of one core>
//   wakeups=<voluntary context switches> ticks=<timer firings>
//
// Usage: bare_probe [seconds, default 10] [tick interval in ms, default 9]

#include "BareWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

struct Sample {
    Clock::time_point wall;
    double cpu;
    long voluntary;
};

Sample TakeSample() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {Clock::now(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_nvcsw};
}

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int interval = argc > 2 ? std::atoi(argv[2]) : 9;
    if (seconds <= 0 || interval <= 0) {
        std::fputs("usage: bare_probe [seconds] [tick interval in ms]\n", stderr);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    BareWindow window;
    window.show();
    RunFor(1000);

    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(interval);
    QObject::connect(&ticks, &QTimer::timeout, &window, &BareWindow::StepFigure);
    ticks.start();
    const Sample from = TakeSample();
    RunFor(seconds * 1000);
    const Sample to = TakeSample();
    ticks.stop();

    const double wall = std::chrono::duration<double>(to.wall - from.wall).count();
    const double cpu = to.cpu - from.cpu;
    std::printf("phase=bare seconds=%.2f cpu_ms=%.1f cpu_pct=%.2f wakeups=%ld ticks=%d\n", wall, cpu * 1e3,
                100.0 * cpu / wall, to.voluntary - from.voluntary, window.Steps());
    return EXIT_SUCCESS;
}
