/*
 * Builds two network namespaces joined by a veth pair with netem on both ends, and runs work
 * inside either of them. `Make` issues the setup commands in order and gives back null with a
 * reason if one fails; the destructor deletes the namespaces. `RunIn` enters a namespace on a
 * short-lived thread, so the caller's own network never changes.
 */
#include "tests/server/rooms/network_namespace.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <thread>

#include "tests/support/run_command.h"

namespace qr::rooms::testing {
namespace {

// Runs one setup command; on failure appends what it said to `whyNot`.
bool Step(const std::string& command, std::string& whyNot) {
    // Error output is merged in, so the reason for a failure ends up in `whyNot`.
    const auto outcome = qr::testing::RunCommand(command + " 2>&1");
    if (outcome.exitCode == 0) return true;
    whyNot = "`" + command + "` failed: " + outcome.output;
    return false;
}

std::string Netem(const LinkImpairment& impairment) {
    // A loss of 0.05 with the default delay and jitter becomes "loss 5.000000% delay 100ms 20ms".
    return " root netem loss " + std::to_string(impairment.loss * 100.0) + "% delay " +
           std::to_string(impairment.delay.count()) + "ms " + std::to_string(impairment.jitter.count()) +
           "ms";
}

}  // namespace

std::unique_ptr<ImpairedNamespacePair> ImpairedNamespacePair::Make(const LinkImpairment& impairment,
                                                                   std::string& whyNot) {
    if (geteuid() != 0) {
        whyNot = "needs root to make network namespaces";
        return nullptr;
    }
    // The process id keeps the names of test processes running side by side apart.
    const std::string id = std::to_string(getpid());
    std::unique_ptr<ImpairedNamespacePair> pair(new ImpairedNamespacePair());
    // The names are stored before the first command runs, so the destructor can clean up after a
    // setup that stops halfway.
    pair->serviceSide_ = "qr-rooms-s" + id;
    pair->clientSide_ = "qr-rooms-c" + id;
    const std::string& s = pair->serviceSide_;
    const std::string& c = pair->clientSide_;
    const std::string sLink = "qrs" + id;  // interface names stay under 16 characters
    const std::string cLink = "qrc" + id;
    const std::string inS = "ip netns exec " + s + " ";
    const std::string inC = "ip netns exec " + c + " ";
    // The chain stops at the first failure. Netem acts on what an interface sends, so each end
    // needs its own rule to impair both directions.
    const bool made =
        Step("ip netns add " + s, whyNot) && Step("ip netns add " + c, whyNot) &&
        Step("ip -n " + s + " link add " + sLink + " type veth peer name " + cLink + " netns " + c, whyNot) &&
        Step("ip -n " + s + " addr add " + std::string(serviceAddress) + "/30 dev " + sLink, whyNot) &&
        Step("ip -n " + c + " addr add " + std::string(clientAddress) + "/30 dev " + cLink, whyNot) &&
        Step("ip -n " + s + " link set lo up", whyNot) && Step("ip -n " + c + " link set lo up", whyNot) &&
        Step("ip -n " + s + " link set " + sLink + " up", whyNot) &&
        Step("ip -n " + c + " link set " + cLink + " up", whyNot) &&
        Step(inS + "tc qdisc add dev " + sLink + Netem(impairment), whyNot) &&
        Step(inC + "tc qdisc add dev " + cLink + Netem(impairment), whyNot);
    if (!made) return nullptr;  // the destructor removes what was made
    return pair;
}

ImpairedNamespacePair::~ImpairedNamespacePair() {
    // Removing a namespace removes its end of the veth pair, and with it the other end.
    for (const std::string* name : {&serviceSide_, &clientSide_}) {
        if (!name->empty()) qr::testing::RunCommand("ip netns del " + *name + " 2>/dev/null");
    }
}

bool ImpairedNamespacePair::RunIn(const std::string& name, const std::function<void()>& work) {
    bool entered = false;
    std::thread inside([&] {
        const int fd = open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        // Sockets opened by `work` stay in this namespace after the thread ends, and threads it
        // starts inherit it.
        entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0) close(fd);
        if (entered) work();  // only this thread switched namespaces
    });
    // The join also keeps `work` and `entered`, both captured by reference, alive for the thread.
    // False means that `work` never ran.
    inside.join();
    return entered;
}

}  // namespace qr::rooms::testing
