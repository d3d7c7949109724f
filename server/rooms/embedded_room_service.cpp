/*
 * Runs an ENet room host on one background thread: Start binds and launches the loop, Stop raises
 * a flag and joins. While the loop runs, the host is its alone; other threads read only the stats
 * copy, under statsMutex_.
 */
#include "server/rooms/embedded_room_service.h"

namespace qr::rooms {
namespace {

// How long one turn waits for traffic: how soon Stop() is noticed, and the finest timer step.
constexpr auto turnWait = std::chrono::milliseconds(5);

}  // namespace

EmbeddedRoomService::EmbeddedRoomService(RoomHostSettings settings) : settings_(std::move(settings)) {}

EmbeddedRoomService::~EmbeddedRoomService() {
    Stop();
}

Status EmbeddedRoomService::Start(std::string_view host, std::uint16_t port) {
    if (IsRunning()) return Status::Failure("the room service is already running");
    auto bound = EnetRoomHost::Bind(host, port, settings_);
    if (!bound) return Status::Failure(bound.Error());
    host_ = std::move(bound).Value();
    port_ = host_->Port();
    // Cleared before the thread starts, or a restart after Stop would leave the loop at once.
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return {};
}

void EmbeddedRoomService::Stop() {
    if (!IsRunning()) return;
    stopping_ = true;
    thread_.join();
    // Only after the join, because Run uses host_ up to its last line.
    host_.reset();
    port_ = 0;
}

RoomServiceStats EmbeddedRoomService::Stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

void EmbeddedRoomService::Run() {
    while (!stopping_.load(std::memory_order_relaxed)) {
        host_->Serve(turnWait);
        std::lock_guard lock(statsMutex_);
        stats_ = host_->Stats();
    }
    host_->Shutdown();
    std::lock_guard lock(statsMutex_);
    stats_ = host_->Stats();
}

}  // namespace qr::rooms
