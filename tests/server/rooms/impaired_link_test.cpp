// The race over a poor link: 5 % loss and 100 ms +- 20 ms delay each way. Two players must still meet,
// every RPC must arrive in order, and live pictures must keep coming (some are lost, none are resent).
// Once through network namespaces with netem (root and a kernel with netem needed, skipped otherwise),
// once through a lossy relay on loopback that works anywhere.
#include <gtest/gtest.h>

#include "server/rooms/embedded_room_service.h"
#include "server/rooms/enet_room_client.h"
#include "tests/server/rooms/lossy_udp_proxy.h"
#include "tests/server/rooms/network_namespace.h"
#include "tests/server/rooms/room_test_support.h"

namespace qr::rooms {
namespace {

using namespace std::chrono_literals;
using testing::PollUntil;
using testing::TestPlayer;

constexpr int rpcsEachWay = 30;
constexpr int framesEachWay = 30;  // three seconds of pictures at ten a second

// Connect is handed in so the clients can be made inside a network namespace.
void RaceOverTheLink(TestPlayer& anna, TestPlayer& bo,
                     const std::function<void(TestPlayer&, const char*)>& connect) {
    connect(anna, "Anna");
    connect(bo, "Bo");
    ASSERT_TRUE(PollUntil(
        {anna.client.get(), bo.client.get()}, [&] { return anna->InLobby() && bo->InLobby(); }, 15s));

    ASSERT_TRUE(anna->JoinRandomOrCreate(2));
    ASSERT_TRUE(PollUntil(
        {anna.client.get(), bo.client.get()}, [&] { return anna->InRoom(); }, 10s));
    ASSERT_TRUE(bo->JoinRandomOrCreate(2));
    ASSERT_TRUE(PollUntil(
        {anna.client.get(), bo.client.get()},
        [&] { return bo->InRoom() && anna->Room().players.size() == 2; }, 10s));
    EXPECT_EQ(bo->Room().name, anna->Room().name);

    for (std::int32_t i = 0; i < rpcsEachWay; ++i) {
        ASSERT_TRUE(anna->Rpc("FromAnna", RpcTarget::others, {i}));
        ASSERT_TRUE(bo->Rpc("FromBo", RpcTarget::master, {i}));
    }
    const std::vector<std::uint8_t> picture(2500, 0x5A);  // about a 60x80 JPEG: two datagrams
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    PollUntil(
        {anna.client.get(), bo.client.get()},
        [&] {
            const auto due = start + sent * 100ms;
            if (sent < framesEachWay && std::chrono::steady_clock::now() >= due) {
                anna->SendFrame(picture);
                bo->SendFrame(picture);
                ++sent;
            }
            return sent == framesEachWay && anna.heard.rpcs.size() == rpcsEachWay &&
                   bo.heard.rpcs.size() == rpcsEachWay;
        },
        30s);
    PollUntil(
        {anna.client.get(), bo.client.get()}, [] { return false; }, 500ms);  // the last pictures land

    const auto events = [](const TestPlayer& player) {
        std::string all;
        for (const auto& event : player.heard.events)
            all += event + "; ";
        return all;
    };
    ASSERT_EQ(anna.heard.rpcs.size(), std::size_t{rpcsEachWay}) << events(anna) << "\n" << events(bo);
    ASSERT_EQ(bo.heard.rpcs.size(), std::size_t{rpcsEachWay});
    for (std::int32_t i = 0; i < rpcsEachWay; ++i) {
        EXPECT_EQ(*IntAt(bo.heard.rpcs[static_cast<std::size_t>(i)].args, 0), i) << "reliable and in order";
        EXPECT_EQ(*IntAt(anna.heard.rpcs[static_cast<std::size_t>(i)].args, 0), i) << "reliable and in order";
    }
    // Each picture crosses two lossy hops in two fragments: about three in four arrive.
    EXPECT_GE(anna.heard.frames.size(), 10u);
    EXPECT_GE(bo.heard.frames.size(), 10u);
    EXPECT_LE(anna.heard.frames.size(), std::size_t{framesEachWay}) << "lost pictures are not resent";
    for (const auto& frame : anna.heard.frames)
        EXPECT_EQ(frame, picture);
}

TEST(ImpairedLink, RaceThroughALossyRelay) {
    EmbeddedRoomService service;
    ASSERT_TRUE(service.Start().Ok());
    testing::LossyUdpProxy proxy(service.Port(), {});
    TestPlayer anna(MakeEnetRoomClient());
    TestPlayer bo(MakeEnetRoomClient());
    RaceOverTheLink(anna, bo, [&](TestPlayer& player, const char* name) {
        player->Connect("127.0.0.1", proxy.Port(), name);
    });
    EXPECT_GT(proxy.Lost(), 0u) << "the link really lost datagrams";
}

TEST(ImpairedLink, RaceThroughNetemBetweenNetworkNamespaces) {
    std::string whyNot;
    const auto link = testing::ImpairedNamespacePair::Make({}, whyNot);
    if (!link) GTEST_SKIP() << "network namespaces with netem are not available here: " << whyNot;

    EmbeddedRoomService service;
    Status started = Status::Failure("not started");
    ASSERT_TRUE(
        link->InService([&] { started = service.Start(testing::ImpairedNamespacePair::serviceAddress, 0); }));
    ASSERT_TRUE(started.Ok()) << started.Error();
    TestPlayer anna(MakeEnetRoomClient());
    TestPlayer bo(MakeEnetRoomClient());
    RaceOverTheLink(anna, bo, [&](TestPlayer& player, const char* name) {
        ASSERT_TRUE(link->InClients(
            [&] { player->Connect(testing::ImpairedNamespacePair::serviceAddress, service.Port(), name); }));
    });
}

}  // namespace
}  // namespace qr::rooms
