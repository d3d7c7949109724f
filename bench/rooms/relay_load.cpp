/*
 * Generates the two-way picture traffic and gathers what came of it. The constructor starts worker
 * threads with nothing to do; Grow raises their targets, and each worker's loop then connects
 * players, answers the service's messages until a player is paired, and sends the pictures that
 * are due. BeginWindow and EndWindow bracket a measurement, in which a picture counts by the stamp
 * it carries, on the sending and the receiving side alike. The caller's thread reaches a running
 * worker through its atomics and the mutex around its window; the ENet host is the worker thread's
 * own until that is joined.
 */
#include "bench/rooms/relay_load.h"

#include <enet/enet.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "server/rooms/enet_setup.h"
#include "server/rooms/room_wire.h"

namespace qr::rooms::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A picture packet: the frame header, then when it left and who sent it, then the JPEG.
constexpr std::size_t stampOffset = wire::frameHeaderBytes;
// Eight bytes of steady-clock nanoseconds, then four of sender index. Both ends run in this
// process and read the same clock, so the stamp can be subtracted directly on arrival.
constexpr std::size_t stampBytes = 12;

std::int64_t Nanoseconds(Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

// ENet copies the bytes into the packet, so the encoded buffer may go when this returns.
void SendReliable(ENetPeer* peer, const wire::ClientMessage& message) {
    const auto bytes = wire::EncodedClient(message);
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

}  // namespace

struct RelayLoad::Worker {
    // The service's answers move a player forward; playerLeft takes it from paired back to
    // waiting, and a disconnect makes it lost whatever its phase.
    enum class Phase { connecting, greeting, joining, waiting, paired, lost };
    struct Player {
        ENetPeer* peer = nullptr;
        Phase phase = Phase::connecting;
        Clock::time_point nextFrame{};
    };

    const LoadSettings* settings = nullptr;
    const std::atomic<bool>* stopping = nullptr;
    int id = 0;
    ENetHost* host = nullptr;
    // Entries stay in place even when lost, because each peer's data holds its index here.
    std::vector<Player> players;
    std::atomic<int> target{0};
    std::atomic<int> paired{0};
    std::atomic<int> lost{0};
    // These starting bounds form an empty range, so no stamp counts before BeginWindow.
    std::atomic<std::int64_t> windowFrom{std::numeric_limits<std::int64_t>::max()};
    std::atomic<std::int64_t> windowTo{std::numeric_limits<std::int64_t>::min()};
    std::mutex windowMutex;
    LoadWindow window;
    std::mt19937 random{12345};
    std::thread thread;

    bool InWindow(std::int64_t stamp) const {
        return stamp >= windowFrom.load(std::memory_order_relaxed) &&
               stamp < windowTo.load(std::memory_order_relaxed);
    }

    void Run() {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = settings->servicePort;
        while (!stopping->load(std::memory_order_relaxed)) {
            // Connect a few at a time, as players arrive, not all in one burst.
            for (int budget = 32; budget > 0 && static_cast<int>(players.size()) < target.load(); --budget) {
                ENetPeer* peer =
                    enet_host_connect(host, &address, channelCount, ConnectToken(protocolVersion));
                // Lowering the target to what exists stops a retry on every pass, until Grow
                // raises it again.
                if (peer == nullptr) {
                    ++lost;
                    target = static_cast<int>(players.size());
                    break;
                }
                // The size before push_back is the index the new entry gets; Handle turns it back
                // into the player.
                peer->data = reinterpret_cast<void*>(players.size());
                players.push_back({peer, Phase::connecting, {}});
            }
            ENetEvent event;
            // Waits at most 1 ms, so that due pictures are not held up by a quiet socket; the
            // events already queued are then drained without waiting.
            int got = enet_host_service(host, &event, 1);
            while (got > 0) {
                Handle(event);
                got = enet_host_check_events(host, &event);
            }
            SendPictures(Clock::now());
            // The pictures were stamped as they were queued, so time spent waiting here would
            // count as relay latency.
            enet_host_flush(host);
        }
        for (Player& player : players) {
            if (player.phase != Phase::lost) enet_peer_disconnect_now(player.peer, 0);
        }
    }

    void Handle(ENetEvent& event) {
        Player& player = players[reinterpret_cast<std::size_t>(event.peer->data)];
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Zero deceleration keeps ENet's throttle from stepping down when round trips
                // lengthen. Otherwise it could drop unreliable pictures before sending them, and
                // they would look like losses of the relay.
                enet_peer_throttle_configure(player.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                SendReliable(player.peer, wire::Hello{"v1.0", "load" + std::to_string(id)});
                player.phase = Phase::greeting;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The span points into the packet, so it must be used up before the destroy.
                Received(player, {event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                break;
            // A connection attempt that times out also ends here, so lost includes players that
            // never got in.
            case ENET_EVENT_TYPE_DISCONNECT:
                if (player.phase == Phase::paired) --paired;
                player.phase = Phase::lost;
                ++lost;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    void Received(Player& player, std::span<const std::uint8_t> bytes) {
        const auto type = wire::PeekType(bytes);
        if (!type) return;
        if (*type == wire::MessageType::frame) {
            if (bytes.size() < stampOffset + stampBytes) return;
            std::int64_t stamp = 0;
            std::memcpy(&stamp, bytes.data() + stampOffset,
                        sizeof stamp);  // little-endian, like this machine
            if (!InWindow(stamp)) return;
            // Taken before the lock, so waiting for the mutex adds nothing to the latency. Whole
            // microseconds are kept: 1,234,567 ns becomes 1234.
            const std::int64_t took = Nanoseconds(Clock::now()) - stamp;
            std::lock_guard lock(windowMutex);
            ++window.framesReceived;
            window.latenciesUs.push_back(static_cast<std::uint32_t>(std::max<std::int64_t>(0, took / 1000)));
        } else if (*type == wire::MessageType::welcome) {
            SendReliable(player.peer, wire::JoinRandom{2, true});
            player.phase = Phase::joining;
        } else if (*type == wire::MessageType::roomJoined) {
            // Two players listed means a partner was already there; a player alone waits for
            // playerJoined.
            const auto message = wire::DecodeServiceMessage(bytes);
            const bool full = message && std::get<wire::RoomJoined>(*message).players.size() == 2;
            Pair(player, full);
        } else if (*type == wire::MessageType::playerJoined) {
            Pair(player, true);
        } else if (*type == wire::MessageType::playerLeft && player.phase == Phase::paired) {
            player.phase = Phase::waiting;
            --paired;
        }
    }

    // The count rises only on the change into paired, so a repeated call does not count a player
    // twice, though it draws a new send time.
    void Pair(Player& player, bool full) {
        if (!full) {
            player.phase = Phase::waiting;
            return;
        }
        if (player.phase != Phase::paired) ++paired;
        player.phase = Phase::paired;
        // Spread the players' sending over the interval, as real devices would be.
        std::uniform_int_distribution<long> offset(0, settings->frameInterval.count() * 1000);
        player.nextFrame = Clock::now() + std::chrono::microseconds(offset(random));
    }

    void SendPictures(Clock::time_point now) {
        const std::size_t size = stampOffset + stampBytes + settings->picture.size();
        for (std::size_t index = 0; index < players.size(); ++index) {
            Player& player = players[index];
            if (player.phase != Phase::paired || now < player.nextFrame) continue;
            // Stepping from the planned time keeps the rate from drifting. With a 100 ms interval,
            // a picture due at 100 and sent at 103 is followed by one at 200; sent at 250, the
            // next is at 350.
            player.nextFrame += settings->frameInterval;
            if (player.nextFrame < now)
                player.nextFrame = now + settings->frameInterval;  // fell behind: no burst

            // Null data allocates the packet unfilled, to be written in place. The flag keeps a
            // picture larger than the MTU unreliable; ENet would otherwise send its fragments
            // reliably.
            ENetPacket* packet = enet_packet_create(nullptr, size, ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
            std::uint8_t* out = packet->data;
            out[0] = protocolVersion;
            out[1] = static_cast<std::uint8_t>(wire::MessageType::frame);
            out[2] = out[3] = 0;
            // Read afresh for each packet, since a pass over many players takes time that would
            // inflate the later ones' latency.
            const std::int64_t stamp = Nanoseconds(Clock::now());
            const auto sender = static_cast<std::uint32_t>(index);
            std::memcpy(out + stampOffset, &stamp, sizeof stamp);
            std::memcpy(out + stampOffset + 8, &sender, sizeof sender);
            std::memcpy(out + stampOffset + stampBytes, settings->picture.data(), settings->picture.size());
            // ENet takes the packet over only on success, so a refused one is freed here and not
            // counted as sent.
            if (enet_peer_send(player.peer, static_cast<enet_uint8>(Channel::frames), packet) < 0) {
                enet_packet_destroy(packet);
                continue;
            }
            if (InWindow(stamp)) {
                std::lock_guard lock(windowMutex);
                ++window.framesSent;
            }
        }
    }
};

RelayLoad::RelayLoad(LoadSettings settings) : settings_(std::move(settings)) {
    EnsureEnet();
    const int threads = std::max(1, settings_.threads);
    // Rounded up so that the remainder has room: 4001 players on 4 threads give 1001 each.
    const std::size_t perThread =
        std::min<std::size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID,
                              static_cast<std::size_t>((settings_.maxPlayers + threads - 1) / threads));
    for (int i = 0; i < threads; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->settings = &settings_;
        worker->stopping = &stopping_;
        worker->id = i;
        worker->random.seed(static_cast<unsigned>(1000 + i));
        worker->host = enet_host_create(nullptr, perThread, channelCount, 0, 0);
        enet_socket_set_option(worker->host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(worker->host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        worker->players.reserve(perThread);
        // Moving the unique_ptr into workers_ leaves the Worker where it is, so this pointer stays
        // valid for the thread.
        Worker* raw = worker.get();
        worker->thread = std::thread([raw] { raw->Run(); });
        if (!settings_.cpus.empty()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (const int cpu : settings_.cpus)
                CPU_SET(cpu, &set);
            pthread_setaffinity_np(worker->thread.native_handle(), sizeof set, &set);
        }
        workers_.push_back(std::move(worker));
    }
}

RelayLoad::~RelayLoad() {
    stopping_ = true;
    for (auto& worker : workers_) {
        // The host may be touched here only once its thread has ended.
        worker->thread.join();
        enet_host_flush(worker->host);
        enet_host_destroy(worker->host);
    }
}

// The first workers take the remainder: 10 players over 4 workers make 3, 3, 2 and 2.
void RelayLoad::Grow(int players) {
    const int count = static_cast<int>(workers_.size());
    for (int i = 0; i < count; ++i) {
        const int share = players / count + (i < players % count ? 1 : 0);
        if (share > workers_[static_cast<std::size_t>(i)]->target)
            workers_[static_cast<std::size_t>(i)]->target = share;
    }
}

int RelayLoad::PlayersPaired() const {
    int total = 0;
    for (const auto& worker : workers_)
        total += worker->paired;
    return total;
}

int RelayLoad::PlayersLost() const {
    int total = 0;
    for (const auto& worker : workers_)
        total += worker->lost;
    return total;
}

void RelayLoad::BeginWindow(Clock::time_point from, Clock::time_point to) {
    for (auto& worker : workers_) {
        std::lock_guard lock(worker->windowMutex);
        worker->window = {};
        worker->windowTo = Nanoseconds(to);
        worker->windowFrom = Nanoseconds(from);
    }
}

// Call it a little after the window's end: a picture arriving later fails InWindow and counts as
// undelivered. Resetting windowFrom alone empties the range. A worker already past that test may
// still add to the cleared window, which the next BeginWindow wipes.
LoadWindow RelayLoad::EndWindow() {
    LoadWindow total;
    for (auto& worker : workers_) {
        std::lock_guard lock(worker->windowMutex);
        total.framesSent += worker->window.framesSent;
        total.framesReceived += worker->window.framesReceived;
        total.latenciesUs.insert(total.latenciesUs.end(), worker->window.latenciesUs.begin(),
                                 worker->window.latenciesUs.end());
        worker->window = {};
        worker->windowFrom = std::numeric_limits<std::int64_t>::max();
    }
    return total;
}

}  // namespace qr::rooms::bench
