/*
 * Relays datagrams between clients and one target on a single thread, losing some and holding the
 * others back for a random time. `Run` drains the sockets, gives each datagram a chance of loss
 * and a due time, and sends from a queue ordered by that time. Clients talk to the front socket,
 * while the target sees a separate socket for each of them. The constructor has the port ready
 * before the thread starts; the destructor stops and joins the thread before it closes the front
 * socket.
 */
#include "tests/server/rooms/lossy_udp_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace qr::rooms::testing {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int BoundSocket() {
    // Non-blocking, so the receive loops in `Run` can read until nothing is left and then go on.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    const sockaddr_in any = Loopback(0);
    bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any);
    return fd;
}

struct Pending {
    Clock::time_point due;
    int fd;  // the socket to send from
    sockaddr_in to;
    std::vector<char> bytes;
    // Used through `std::greater`, which turns the priority queue round: the datagram due earliest
    // is on top.
    bool operator>(const Pending& other) const { return due > other.due; }
};

}  // namespace

LossyUdpProxy::LossyUdpProxy(std::uint16_t targetPort, LinkImpairment impairment)
    : targetPort_(targetPort), impairment_(impairment) {
    front_ = BoundSocket();
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // The socket was bound to port 0, so the port the system chose has to be read back.
    getsockname(front_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this] { Run(); });
}

LossyUdpProxy::~LossyUdpProxy() {
    // The loop sees the flag within about a millisecond, its poll timeout. Datagrams still queued
    // are discarded.
    stopping_ = true;
    thread_.join();
    close(front_);
}

void LossyUdpProxy::Run() {
    std::mt19937 random(impairment_.seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // In microseconds: a jitter of 20 ms gives -20000 to 20000, so with a delay of 100 ms a
    // datagram leaves after 80 to 120 ms.
    std::uniform_int_distribution<long> jitter(-impairment_.jitter.count() * 1000,
                                               impairment_.jitter.count() * 1000);
    const sockaddr_in target = Loopback(targetPort_);

    // One socket toward the target per client; keyed by the client's address and port.
    std::map<std::pair<std::uint32_t, std::uint16_t>, int> upstreamOf;
    std::map<int, sockaddr_in> clientOf;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue;
    std::vector<char> buffer(65536);

    // Copies the bytes out of the shared `buffer`, so it must be called before the next receive
    // overwrites them.
    const auto schedule = [&](int fd, const sockaddr_in& to, ssize_t size) {
        if (chance(random) < impairment_.loss) {
            ++lost_;
            return;
        }
        const auto due = Clock::now() + impairment_.delay + std::chrono::microseconds(jitter(random));
        queue.push({due, fd, to, std::vector<char>(buffer.begin(), buffer.begin() + size)});
    };

    while (!stopping_) {
        std::vector<pollfd> fds = {{front_, POLLIN, 0}};
        for (const auto& [fd, client] : clientOf)
            fds.push_back({fd, POLLIN, 0});
        // The timeout of 1 ms keeps queued datagrams leaving on time when nothing new comes in.
        poll(fds.data(), fds.size(), 1);

        for (;;) {  // from clients, toward the target
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t size = recvfrom(front_, buffer.data(), buffer.size(), 0,
                                          reinterpret_cast<sockaddr*>(&from), &length);
            if (size < 0) break;
            const auto key = std::make_pair(from.sin_addr.s_addr, from.sin_port);
            auto upstream = upstreamOf.find(key);
            if (upstream == upstreamOf.end()) {
                // Connected, so the kernel hands this socket only what the target sends: a stray datagram
                // (say, for a port another test used a moment ago) must not pass for the target's.
                const int fd = BoundSocket();
                connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
                upstream = upstreamOf.emplace(key, fd).first;
                clientOf[fd] = from;
            }
            schedule(upstream->second, target, size);
        }
        for (const auto& [fd, client] : clientOf) {  // from the target, back toward each client
            for (;;) {
                const ssize_t size = recv(fd, buffer.data(), buffer.size(), 0);
                if (size < 0) break;
                // Sent from the front socket, so the client sees the answer come from the port it
                // talks to.
                schedule(front_, client, size);
            }
        }
        while (!queue.empty() && queue.top().due <= Clock::now()) {
            const Pending& next = queue.top();
            sendto(next.fd, next.bytes.data(), next.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&next.to), sizeof next.to);
            ++relayed_;
            // `next` refers into the queue, so the pop comes after its last use.
            queue.pop();
        }
    }
    for (const auto& [fd, client] : clientOf)
        close(fd);
}

}  // namespace qr::rooms::testing
