// Start-up benchmark: the game against a bare Qt window of the same size (BareWindow.h).
//
// Startup/<side>: a start-up probe (startup_game.cpp, startup_bare.cpp) is spawned and
// timed from the spawn to the report it writes once its window's first paint is on the
// screen (FirstFrame.h). The report carries the probe's own peak resident set (VmHWM),
// which is the counter peak_KiB. The probes need a display; this program itself does
// not, and starts no toolkit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 2> Probes{FALQUIN_STARTUP_GAME, FALQUIN_STARTUP_BARE};

// The descriptor number the probe finds its end of the pipe under.
constexpr int ProbeFd = 3;
constexpr int ProbeTimeoutMs = 20000;

struct ProbeRun {
    double seconds{};
    long peakKiB{};
    std::string error;
};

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

// Spawns `path` (posix_spawn: a vfork and an exec), times it until its report comes and
// waits for its end.
ProbeRun RunProbe(const char* path) {
    ProbeRun run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.error = "pipe failed";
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
        run.error = std::string("cannot start ") + path + ": " + std::strerror(spawned);
        return run;
    }

    pollfd readable{pipeFds[0], POLLIN, 0};
    long peak = 0;
    const bool reported = poll(&readable, 1, ProbeTimeoutMs) == 1 &&
                          read(pipeFds[0], &peak, sizeof peak) == sizeof peak;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakKiB = peak;
    close(pipeFds[0]);
    if (!reported) {
        kill(child, SIGKILL);
        run.error = std::string(path) + " did not report its first paint";
    }

    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        run.error = "waitpid failed";
        return run;
    }
    if (run.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        run.error = std::string(path) + " did not end cleanly";
    if (run.error.empty() && run.peakKiB <= 0) run.error = std::string(path) + " reported no peak memory";
    return run;
}

void BM_Startup(benchmark::State& state, int probe) {
    double peakKiB = 0;
    for (auto _ : state) {
        const ProbeRun run = RunProbe(Probes[static_cast<std::size_t>(probe)]);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKiB += static_cast<double>(run.peakKiB);
    }
    state.counters["peak_KiB"] = benchmark::Counter(peakKiB, benchmark::Counter::kAvgIterations);
}

double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    for (const auto& [side, probe] : {std::pair{"game", 0}, std::pair{"bare", 1}}) {
        auto* startup = benchmark::RegisterBenchmark((std::string("Startup/") + side).c_str(), BM_Startup, probe);
        startup->UseManualTime()->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
        startup->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
