// The room wire format: every message survives a round trip, and malformed bytes of every kind are
// refused rather than read past their end.
#include "server/rooms/room_wire.h"

#include <gtest/gtest.h>

#include "server/rooms/room_names.h"

namespace qr::rooms::wire {
namespace {

// Kept for the whole run because a Frame only views its picture; the sample messages below point
// into this vector.
const std::vector<std::uint8_t> picture = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0xFF, 0xD9};

// One value of each kind, picked near the edges: a negative integer, a text with a separator in
// it, and bytes that include 0 and 255.
RoomValues SomeValues() {
    return {std::int32_t{-7}, 2.5f, std::string("Anna;Bo"), Bytes{0, 1, 255}, std::string()};
}

// Samples that the round trip and the prefix test both walk through. A new message type has to be
// added here, or neither test covers it.
std::vector<ClientMessage> EveryClientMessage() {
    return {Hello{"v1.0", "Anna"},
            Ping{},
            CreateRoom{"Room1", 2},
            JoinRoom{"Room1"},
            JoinRandom{2, true},
            LeaveRoom{},
            CloseRoom{},
            KickPlayer{2},
            ListRooms{},
            Rpc{RpcTarget::master, "AskJoinRoom", SomeValues()},
            Instantiate{MakeNetworkId(1, 1), "PreSyncServer", {}},
            Destroy{MakeNetworkId(1, 1)},
            ObjectState{MakeNetworkId(2, 3), {Bytes(picture)}},
            Frame{0, picture}};
}

// The same for the other direction. The player list and the room list hold two entries each, so
// that reading on from one entry to the next is covered as well.
std::vector<ServiceMessage> EveryServiceMessage() {
    return {Welcome{7, "Anna", 30000, 16384},
            Refused{RequestKind::rpc, Refusal::notMaster, "SendStartGame"},
            RoomJoined{true, "#1", 2, true, 1, 1, {{1, "Anna"}, {2, "Bo"}}},
            RoomLeft{LeaveReason::kicked},
            PlayerJoined{{2, "Bo"}},
            PlayerLeft{1, 2},
            RoomState{false},
            RpcCall{2, RpcTarget::all, "SendStartGame", SomeValues()},
            Instantiated{MakeNetworkId(2, 1), "PreSyncClient", {std::int32_t{0}}},
            Destroyed{MakeNetworkId(2, 1)},
            RoomList{{{"Room1", 1, 2, true}, {"#4", 2, 2, false}}},
            ObjectState{MakeNetworkId(1, 1), {}},
            Frame{2, picture}};
}

TEST(RoomWire, EveryClientMessageRoundTrips) {
    for (const ClientMessage& message : EveryClientMessage()) {
        // Keep the bytes in a variable: a decoded frame points into them, and the comparison below
        // still reads it.
        const auto bytes = EncodedClient(message);
        // The first byte is the protocol version and the second the message type, which is why
        // failures print bytes[1].
        EXPECT_EQ(bytes[0], protocolVersion);
        const auto decoded = DecodeClientMessage(bytes);
        ASSERT_TRUE(decoded) << "type " << int(bytes[1]);
        EXPECT_TRUE(*decoded == message) << "type " << int(bytes[1]);
    }
}

TEST(RoomWire, EveryServiceMessageRoundTrips) {
    for (const ServiceMessage& message : EveryServiceMessage()) {
        const auto bytes = EncodedService(message);
        const auto decoded = DecodeServiceMessage(bytes);
        ASSERT_TRUE(decoded) << "type " << int(bytes[1]);
        EXPECT_TRUE(*decoded == message) << "type " << int(bytes[1]);
    }
}

TEST(RoomWire, NumbersAreLittleEndian) {
    // The two bytes of 0x0102 differ, so their order shows: after version and type comes 02, then
    // 01.
    const auto bytes = EncodedClient(KickPlayer{0x0102});
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[2], 0x02);
    EXPECT_EQ(bytes[3], 0x01);
}

TEST(RoomWire, EveryShorterPrefixIsRefused) {
    // Cutting a message anywhere must be noticed, whatever field the cut falls in. (Frames are the
    // exception by design: their picture is the rest of the packet, so only the header is checked.)
    for (const ClientMessage& message : EveryClientMessage()) {
        if (std::holds_alternative<Frame>(message)) continue;
        const auto bytes = EncodedClient(message);
        // The full length is left out because it is valid. The four bytes of a KickPlayer, for
        // example, are tried at lengths 0, 1, 2 and 3.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_FALSE(DecodeClientMessage(std::span(bytes).first(length)))
                << "type " << int(bytes[1]) << " cut at " << length;
        }
    }
    for (const ServiceMessage& message : EveryServiceMessage()) {
        if (std::holds_alternative<Frame>(message)) continue;
        const auto bytes = EncodedService(message);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_FALSE(DecodeServiceMessage(std::span(bytes).first(length)))
                << "type " << int(bytes[1]) << " cut at " << length;
        }
    }
}

TEST(RoomWire, MalformedMessagesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each row breaks the rule it is named after. In the rpc rows the type is followed by the
    // target, the length and letters of the method, the number of values, and then the values. The
    // byte string claims 0x7FFFFFFF bytes, 2147483647, with a single one behind it, and the text
    // claims 10 with one. Such lengths must be compared with what is left before anything is read.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"other version", {protocolVersion + 1, 2}},
        {"unknown type", {protocolVersion, 200}},
        {"service message from a client", {protocolVersion, 64, 0, 0, 0, 0}},
        {"trailing byte", {protocolVersion, 2, 0}},
        {"bool out of range", {protocolVersion, 5, 2, 7}},
        {"rpc target out of range", {protocolVersion, 10, 3, 1, 'A', 0}},
        {"name longer than allowed",
         [] {
             // The 65 letters really are there after the three leading bytes, so the name is
             // refused for its length and not for being cut off.
             std::vector<std::uint8_t> bytes = {protocolVersion, 4, 65};
             bytes.resize(3 + 65, 'a');
             return bytes;
         }()},
        {"too many values", {protocolVersion, 10, 0, 1, 'A', 33}},
        {"unknown value tag", {protocolVersion, 10, 0, 1, 'A', 1, 9, 0, 0, 0, 0}},
        {"byte string past the end", {protocolVersion, 10, 0, 1, 'A', 1, 4, 0xFF, 0xFF, 0xFF, 0x7F, 1}},
        {"text past the end", {protocolVersion, 10, 0, 1, 'A', 1, 3, 10, 0, 'x'}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeClientMessage(c.bytes)) << c.what;
}

TEST(RoomWire, ServiceListsAreBounded) {
    // Follows the fields of RoomJoined: a flag, the one-letter name "r", 2 seats, open, two 16-bit
    // numbers of 1 each, and then the count of 17 players. In the room list below the count of 65
    // comes right after the type.
    std::vector<std::uint8_t> players = {protocolVersion, 66, 1, 1, 'r', 2, 1, 1, 0, 1, 0, 17};
    EXPECT_FALSE(DecodeServiceMessage(players)) << "a room of 17";
    std::vector<std::uint8_t> rooms = {protocolVersion, 74, 65};
    EXPECT_FALSE(DecodeServiceMessage(rooms)) << "a list of 65 rooms";
}

TEST(RoomWire, FrameViewsItsPacketAndKeepsTheSenderSlot) {
    // Encoded as a client message and decoded as a service message: a frame has the same layout in
    // both directions.
    const auto bytes = EncodedClient(Frame{0, picture});
    // The size is exactly header plus picture, so no length is stored; the picture is whatever
    // follows the header.
    ASSERT_EQ(bytes.size(), frameHeaderBytes + picture.size());
    EXPECT_EQ(bytes[frameSenderOffset], 0);
    const auto decoded = DecodeServiceMessage(bytes);
    ASSERT_TRUE(decoded);
    const auto& frame = std::get<Frame>(*decoded);
    // The same address means that nothing was copied, so the packet has to outlive the frame
    // decoded from it.
    EXPECT_EQ(frame.picture.data(), bytes.data() + frameHeaderBytes);
}

TEST(RoomNames, CleanedAsTheyEnter) {
    struct Case {
        std::string raw;
        std::string clean;
    };
    // Spaces go at the ends but stay inside. Control characters are dropped one by one, so the
    // escape before "[31mRed" goes and the printable rest stays. In "bad\xC3(utf8" the \xC3 needs
    // a following byte that "(" is not, so only \xC3 is removed. With 23 letters and a two-byte ë
    // the name has 25 bytes; the limit is 24, so the whole ë goes and 23 remain. The literal
    // before "B" is split because B would otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"Anna", "Anna"},
        {"  Anna  Bo ", "Anna  Bo"},
        {"An\nna\t\x7F", "Anna"},
        {"\x1b[31mRed", "[31mRed"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},  // ë stays
        {"A\xC2\x85"
         "B",
         "AB"},                                                     // C1 control (NEL) goes
        {"bad\xC3(utf8\xFF", "bad(utf8"},                           // broken sequences go
        {"\xC0\xAF", ""},                                           // overlong '/' is not a slash
        {"\xED\xA0\x80x", "x"},                                     // a surrogate is not a character
        {std::string(30, 'a'), std::string(24, 'a')},               // cut at 24 bytes
        {std::string(23, 'a') + "\xC3\xAB", std::string(23, 'a')},  // never half a character
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanName(c.raw), c.clean) << c.raw;
}

// Unlike names, identifiers are not cleaned: one wrong character, no characters, or 33 letters
// make the whole text invalid.
TEST(RoomNames, IdentifiersAreLettersDigitsAndUnderscore) {
    EXPECT_TRUE(IsIdentifier("SendStartGame"));
    EXPECT_TRUE(IsIdentifier("Pre_Sync2"));
    EXPECT_FALSE(IsIdentifier(""));
    EXPECT_FALSE(IsIdentifier("Send Start"));
    EXPECT_FALSE(IsIdentifier("a;b"));
    EXPECT_FALSE(IsIdentifier(std::string(33, 'a')));
}

}  // namespace
}  // namespace qr::rooms::wire
