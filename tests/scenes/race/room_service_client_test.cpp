// The service address the game is pointed at (--room-server HOST:PORT).
#include <gtest/gtest.h>

#include "scenes/race/room_service_client.h"

namespace qr {
namespace {

TEST(RoomServiceAddress, HostAndPortOrNothing) {
    const struct {
        const char* text;
        const char* host;  // nullptr: refused
        std::uint16_t port;
    } cases[] = {
        {"127.0.0.1:7000", "127.0.0.1", 7000},
        {"rooms.example:65535", "rooms.example", 65535},
        {"[::1]:7000", "::1", 7000},
        {"127.0.0.1", nullptr, 0},
        {"127.0.0.1:", nullptr, 0},
        {":7000", nullptr, 0},
        {"127.0.0.1:0", nullptr, 0},
        {"127.0.0.1:65536", nullptr, 0},
        {"127.0.0.1:70x", nullptr, 0},
        {"::1:7000", nullptr, 0},  // an IPv6 host needs its brackets
        {"[::1]7000", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseHostAndPort(c.text);
        if (!c.host) {
            EXPECT_FALSE(parsed);
            continue;
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->host, c.host);
        EXPECT_EQ(parsed->port, c.port);
    }
}

}  // namespace
}  // namespace qr
