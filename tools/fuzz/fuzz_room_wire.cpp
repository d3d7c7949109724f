// libFuzzer target for the race room protocol: the message decoders, the name cleaner, and the room
// service itself fed whatever several peers might send.
//
// Checked beyond "no crash": a decoded message encodes back to exactly the bytes it came from (the format
// has one spelling per message, so nothing is silently reinterpreted), and a cleaned name is short, clean
// and stays the same when cleaned again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "server/rooms/room_names.h"
#include "server/rooms/room_service.h"
#include "server/rooms/room_wire.h"

namespace {

using namespace qr::rooms;

// Accepts whatever the service sends; remembers who it dropped so their later messages are not fed.
class NullTransport final : public RoomTransport {
  public:
    void Send(PeerId, Channel, std::span<const std::uint8_t> message) override {
        if (message.empty()) __builtin_trap();
    }
    void Forward(PeerId, Channel) override {}
    void Disconnect(PeerId peer, DisconnectReason) override { dropped.push_back(peer); }
    std::vector<PeerId> dropped;
};

void CheckRoundTrip(std::span<const std::uint8_t> bytes) {
    if (const auto message = wire::DecodeClientMessage(bytes)) {
        const auto again = wire::EncodedClient(*message);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
    }
    if (const auto message = wire::DecodeServiceMessage(bytes)) {
        const auto again = wire::EncodedService(*message);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
    }
}

void CheckName(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string clean = CleanName(raw);
    if (clean.size() > limits::nameBytes || CleanName(clean) != clean) __builtin_trap();
    for (const char c : clean) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    }
}

// The input as a conversation: [peer 0..3][channel][length u8][bytes]..., time moving on 40 ms a message.
void DriveService(std::span<const std::uint8_t> bytes) {
    NullTransport transport;
    RoomServiceSettings settings;
    settings.idleTimeout = std::chrono::seconds(2);
    RoomService service(transport, settings);
    auto now = RoomService::Clock::time_point{};
    for (PeerId peer = 1; peer <= 4; ++peer)
        service.OnConnect(peer, now);
    std::vector<std::uint8_t> message;
    while (bytes.size() >= 3) {
        const PeerId peer = 1 + bytes[0] % 4;
        const auto channel = static_cast<Channel>(bytes[1] % channelCount);
        const std::size_t length = std::min<std::size_t>(bytes[2], bytes.size() - 3);
        message.assign(bytes.begin() + 3, bytes.begin() + 3 + static_cast<std::ptrdiff_t>(length));
        bytes = bytes.subspan(3 + length);
        now += std::chrono::milliseconds(40);
        service.OnMessage(peer, channel, message, now);
        service.Tick(now);
    }
    for (PeerId peer = 1; peer <= 4; ++peer)
        service.OnDisconnect(peer);
    if (service.Stats().rooms != 0 || service.Stats().peers != 0)
        __builtin_trap();  // everyone gone, nothing kept
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckRoundTrip(bytes);
    CheckName(bytes);
    DriveService(bytes);
    return 0;
}
