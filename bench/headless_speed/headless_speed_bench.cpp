// Headless speed: game seconds per wall second of `quillrun --headless --autoplay --seconds S`, the real
// binary run as a process on one core (its affinity set to the core this benchmark starts on), for a
// default-length run and for long ones. The steady figure leaves start-up out: the difference of two run
// lengths over the difference of their times. Goal: 2,000 times real time.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace qr {
namespace {

struct Run {
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    bool ok = false;
};

// One run of the game on one core, its output thrown away.
Run RunOnOneCore(double seconds) {
    Run run;
    run.gameSeconds = seconds;
    const int core = sched_getcpu();
    std::string binary = QUILLRUN_BINARY, length = std::to_string(seconds);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core >= 0 ? core : 0, &one);
        sched_setaffinity(0, sizeof one, &one);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execl(binary.c_str(), binary.c_str(), "--headless", "--autoplay", "--seconds", length.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::vector<Run> runs;

void BM_HeadlessSpeed(benchmark::State& state) {
    for (auto _ : state) {
        for (double seconds : {60.0, 600.0, 3600.0}) {
            const Run run = RunOnOneCore(seconds);
            if (!run.ok) {
                state.SkipWithError("the game did not run to its end");
                return;
            }
            runs.push_back(run);
        }
    }
    const Run &shorter = runs[runs.size() - 2], &longest = runs.back();
    state.counters["x_real_time"] = longest.gameSeconds / longest.wallSeconds;
    state.counters["steady_x_real_time"] =
        (longest.gameSeconds - shorter.gameSeconds) / (longest.wallSeconds - shorter.wallSeconds);
}
BENCHMARK(BM_HeadlessSpeed)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintTable() {
    std::printf("\nHeadless autoplay on one core (`quillrun --headless --autoplay --seconds S`):\n\n");
    std::printf("| game seconds | wall s | cpu s | x real time (wall) | x real time (cpu) |\n");
    std::printf("|-------------:|-------:|------:|-------------------:|------------------:|\n");
    for (const Run& r : runs)
        std::printf("| %12.0f | %6.3f | %5.3f | %18.0f | %17.0f |\n", r.gameSeconds, r.wallSeconds,
                    r.cpuSeconds, r.gameSeconds / r.wallSeconds, r.gameSeconds / r.cpuSeconds);
    if (runs.size() >= 2) {
        const Run &a = runs[runs.size() - 2], &b = runs.back();
        std::printf(
            "\nSteady (start-up left out): %.0fx real time by the wall clock, %.0fx by cpu time (goal: "
            "2,000).\n",
            (b.gameSeconds - a.gameSeconds) / (b.wallSeconds - a.wallSeconds),
            (b.gameSeconds - a.gameSeconds) / (b.cpuSeconds - a.cpuSeconds));
    }
}

}  // namespace
}  // namespace qr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!qr::runs.empty()) qr::PrintTable();
    return 0;
}
