// Launch to the first drawn menu frame, as a player waits for it: the real game binary started as a
// process in a window (SDL's offscreen video driver, frames paced at 60 a second, a fresh data folder),
// timed from the exec until the game reports the first drawn frame of the main menu that takes a tap
// (--exit-at-menu). Reported as the waits the game prescribes (1 s before the segment pool is built, one
// segment per physics step, the 1.2 s closing transition) plus the overhead beyond them (goal: under
// 0.3 s). Skipped when the game cannot open its window.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qr {
namespace {

constexpr int kLaunches = 3;

struct Launch {
    bool ok = false;
    double wallSeconds = 0;  // exec to the report of the first drawn menu frame
    double gameSeconds = 0, prescribedSeconds = 0, secondsSinceMain = 0;
    std::string problem;
};

double Field(const std::string& line, const char* name) {
    const std::string key = std::string("\"") + name + "\":";
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size());
}

Launch LaunchOnce(const std::filesystem::path& dataDir) {
    Launch launch;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        launch.problem = "no pipe";
        return launch;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = QUILLRUN_BINARY, dirFlag = "--data-dir", dir = dataDir.string(),
                exitFlag = "--exit-at-menu";
    char* argv[] = {binary.data(), dirFlag.data(), dir.data(), exitFlag.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        launch.problem = "the game could not be started";
        return launch;
    }
    std::string output;
    char buffer[512];
    while (output.find('\n') == std::string::npos) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) break;  // a launch over 30 s is a failure, not a measurement
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    launch.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output.find("\"menuDrawn\"") == std::string::npos) {
        launch.problem = "the game reported no menu frame (no window?)";
        return launch;
    }
    launch.gameSeconds = Field(output, "gameSeconds");
    launch.prescribedSeconds = Field(output, "prescribedWaitSeconds");
    launch.secondsSinceMain = Field(output, "secondsSinceMain");
    launch.ok = true;
    return launch;
}

std::vector<Launch> launches;

void BM_LaunchToMenu(benchmark::State& state) {
    char folder[] = "/tmp/qr-launch-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        // A fresh folder each time: a first launch, the saved data made from nothing.
        const Launch launch = LaunchOnce(std::filesystem::path(folder) / std::to_string(launches.size()));
        if (!launch.ok) {
            state.SkipWithError(launch.problem.c_str());
            break;
        }
        launches.push_back(launch);
    }
    std::filesystem::remove_all(folder);
    if (launches.empty()) return;
    double wall = 0, prescribed = 0;
    for (const Launch& l : launches) {
        wall += l.wallSeconds;
        prescribed += l.prescribedSeconds;
    }
    const double n = static_cast<double>(launches.size());
    state.counters["wallSeconds"] = wall / n;
    state.counters["prescribedWaitSeconds"] = prescribed / n;
    state.counters["overheadSeconds"] = (wall - prescribed) / n;
}
BENCHMARK(BM_LaunchToMenu)->Iterations(kLaunches)->Unit(benchmark::kMillisecond);

void PrintTable() {
    std::printf(
        "\nLaunch to the first drawn menu frame (real process, window on SDL's offscreen driver):\n\n");
    std::printf(
        "| launch | prescribed waits s | exec to menu frame s | overhead s | in game time s | main() to menu "
        "s |\n");
    std::printf(
        "|-------:|-------------------:|---------------------:|-----------:|---------------:|----------------"
        "-:|\n");
    double overhead = 0, worst = 0;
    for (std::size_t i = 0; i < launches.size(); ++i) {
        const Launch& l = launches[i];
        const double extra = l.wallSeconds - l.prescribedSeconds;
        overhead += extra;
        worst = std::max(worst, extra);
        std::printf("| %6zu | %18.3f | %20.3f | %10.3f | %14.3f | %16.3f |\n", i + 1, l.prescribedSeconds,
                    l.wallSeconds, extra, l.gameSeconds, l.secondsSinceMain);
    }
    std::printf(
        "\nMean: prescribed waits %.3f s + overhead %.3f s (worst %.3f s; goal: overhead under 0.3 s).\n",
        launches.front().prescribedSeconds, overhead / static_cast<double>(launches.size()), worst);
}

}  // namespace
}  // namespace qr

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!qr::launches.empty()) qr::PrintTable();
    return 0;
}
