// bench_rooms: how many race rooms one room-service process relays on one core.
//
// The service runs in a child process pinned to one CPU. Fake players (relay_load.h), on the other CPUs,
// fill rooms of two in steps; in every room both players send a 60x80 JPEG ten times a second and the
// other player receives it. Each step is held for a few seconds and measured: relay latency (sent by one
// player to received by the other, loopback both ways), pictures delivered, and the service's CPU use. A
// step holds when p99 latency stays under 5 ms and at least 99 % of pictures arrive.
//
//   bench_rooms [--max-rooms N] [--seconds S] [--threads T] [--batch-us US]
//   (--benchmark_* flags, which tools/run-benchmarks.sh passes to every benchmark, are ignored)
//
// Prints one row per step and last "N rooms ..." for the most rooms held.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/rooms/relay_load.h"
#include "engine/io/image.h"
#include "server/rooms/enet_room_host.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double p99Goal = 5.0;  // ms
constexpr double deliveredGoal = 0.99;

// A game-like 60x80 view: sky, a road in perspective, a few blocks of colour, some noise; encoded the way
// the game encodes its live picture.
std::vector<std::uint8_t> MakePicture() {
    qr::Image image;
    image.width = 60;
    image.height = 80;
    image.channels = 3;
    image.pixels.resize(std::size_t{60} * 80 * 3);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 60; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            const bool road = y > 30 && std::abs(x - 30) < (y - 30) * 0.6;
            const bool block = (x / 12 + y / 16) % 3 == 0;
            std::uint8_t* p =
                &image.pixels[(static_cast<std::size_t>(y) * 60 + static_cast<std::size_t>(x)) * 3];
            p[0] = static_cast<std::uint8_t>(road ? 90 : block ? 200 : 120 + y);
            p[1] = static_cast<std::uint8_t>(road ? 90 : block ? 60 : 160);
            p[2] = static_cast<std::uint8_t>(road ? 100 : block ? 40 : 220 - y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(std::clamp(p[c] + int(noise % 24) - 12, 0, 255));
        }
    }
    auto jpeg = qr::EncodeJpeg(image, 75);
    return jpeg ? std::move(jpeg).Value() : std::vector<std::uint8_t>(2500, 0x5A);
}

volatile sig_atomic_t serviceStop = 0;

// Real-time priority where allowed (root): pinning keeps the service on its core, but only priority keeps
// other programs of a shared machine from taking that core away in the middle of a relay. Both block
// while idle, and the kernel's real-time throttling still leaves the core to others if they never did.
bool RealTime(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return sched_setscheduler(0, SCHED_FIFO, &param) == 0;
}

// The child: pin, bind, report the port, serve until told to stop.
[[noreturn]] void RunService(int cpu, int batchUs, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGTERM, [](int) { serviceStop = 1; });
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    RealTime(20);
    qr::rooms::RoomHostSettings settings;
    settings.service.maxRooms = 10000;
    if (batchUs >= 0) settings.batchWindow = std::chrono::microseconds(batchUs);
    auto bound = qr::rooms::EnetRoomHost::Bind("127.0.0.1", 0, settings);
    std::uint16_t port = bound ? (*bound.Value()).Port() : 0;
    if (write(reportFd, &port, sizeof port) != sizeof port || !bound) _exit(1);
    close(reportFd);
    while (serviceStop == 0)
        bound.Value()->Serve(5ms);
    bound.Value()->Shutdown();
    _exit(0);
}

// CPU seconds the process has used (user + system).
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip;  // state .. cmajflt
    unsigned long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Percentile(std::vector<std::uint32_t>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index] / 1000.0;
}

struct Options {
    int maxRooms = 2000;
    int seconds = 3;
    int threads = 0;
    int batchUs = -1;  // the service's own default
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const auto value = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (flag == "--max-rooms")
            options.maxRooms = std::clamp(value(), 1, 2047);
        else if (flag == "--seconds")
            options.seconds = std::clamp(value(), 1, 60);
        else if (flag == "--threads")
            options.threads = std::clamp(value(), 1, 64);
        else if (flag == "--batch-us")
            options.batchUs = std::clamp(value(), 0, 10000);
        else if (flag.rfind("--benchmark_", 0) != 0)
            std::fprintf(stderr, "bench_rooms: ignoring %s\n", flag.c_str());
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    // Thousands of sockets on the load side are fine, but each needs a descriptor.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    const auto picture = MakePicture();
    const int cpus = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int serviceCpu = 0;
    std::vector<int> loadCpus;
    for (int cpu = 1; cpu < cpus; ++cpu)
        loadCpus.push_back(cpu);
    if (loadCpus.empty()) loadCpus.push_back(0);
    // Few load threads, each busy: a load thread asleep on its socket makes every picture the service sends
    // it pay for waking that thread, a cost remote players never put on a service. Two threads keep most of
    // it away (measured: the service's time at 1000 rooms fell from 59 % with eight threads to 44 %).
    const int threads =
        options.threads > 0 ? options.threads : std::clamp(static_cast<int>(loadCpus.size()), 1, 2);

    const bool realTime = geteuid() == 0;  // see RealTime()
    int report[2];
    if (pipe(report) != 0) return 1;
    const pid_t service = fork();
    if (service == 0) {
        close(report[0]);
        RunService(serviceCpu, options.batchUs, report[1]);
    }
    close(report[1]);
    std::uint16_t port = 0;
    if (read(report[0], &port, sizeof port) != sizeof port || port == 0) {
        std::fprintf(stderr, "bench_rooms: the service did not start\n");
        return 1;
    }
    close(report[0]);

    std::printf(
        "room service pinned to cpu %d; %d load threads on %zu other cpus; %s priority; picture %zu bytes "
        "(60x80 "
        "JPEG)\n",
        serviceCpu, threads, loadCpus.size(), realTime ? "service at real-time" : "normal", picture.size());
    std::printf("%7s %8s %10s %8s %8s %8s %10s %12s\n", "rooms", "players", "relayed/s", "p50 ms", "p99 ms",
                "max ms", "delivered", "service cpu");

    qr::rooms::bench::LoadSettings loadSettings;
    loadSettings.servicePort = port;
    loadSettings.threads = threads;
    loadSettings.maxPlayers = 2 * options.maxRooms;
    loadSettings.picture = picture;
    loadSettings.cpus = loadCpus;
    qr::rooms::bench::RelayLoad load(loadSettings);
    int held = 0;
    for (int rooms : {100, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2047}) {
        rooms = std::min(rooms, options.maxRooms);
        if (rooms <= held) break;
        load.Grow(2 * rooms);
        const auto deadline = Clock::now() + 30s;
        while (load.PlayersPaired() < 2 * rooms && load.PlayersLost() == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        if (load.PlayersPaired() < 2 * rooms) {
            std::printf("%7d  only %d of %d players got into full rooms (%d connections lost)\n", rooms,
                        load.PlayersPaired(), 2 * rooms, load.PlayersLost());
            break;
        }
        std::this_thread::sleep_for(1s);  // every pair sending
        const auto from = Clock::now();
        const auto to = from + std::chrono::seconds(options.seconds);
        load.BeginWindow(from, to);
        const double cpuBefore = CpuSeconds(service);
        std::this_thread::sleep_until(to);
        const double cpuUsed = CpuSeconds(service) - cpuBefore;
        std::this_thread::sleep_for(300ms);  // the last pictures of the window land
        auto window = load.EndWindow();
        std::sort(window.latenciesUs.begin(), window.latenciesUs.end());
        const double seconds = options.seconds;
        const double delivered = window.framesSent ? static_cast<double>(window.framesReceived) /
                                                         static_cast<double>(window.framesSent)
                                                   : 0;
        const double p99 = Percentile(window.latenciesUs, 0.99);
        std::printf("%7d %8d %10.0f %8.2f %8.2f %8.2f %9.1f %% %10.0f %%\n", rooms, 2 * rooms,
                    static_cast<double>(window.framesReceived) / seconds, Percentile(window.latenciesUs, 0.5),
                    p99, Percentile(window.latenciesUs, 1.0), 100.0 * delivered, 100.0 * cpuUsed / seconds);
        std::fflush(stdout);
        if (p99 >= p99Goal || delivered < deliveredGoal) break;
        held = rooms;
    }
    std::printf(
        "%d rooms held by one service on one core (p99 relay latency < %.0f ms, >= %.0f %% delivered, "
        "10 pictures/s each way)\n",
        held, p99Goal, 100 * deliveredGoal);

    kill(service, SIGTERM);
    int status = 0;
    waitpid(service, &status, 0);
    return 0;  // a low count is a result, not a failure; only a service that would not start fails
}
