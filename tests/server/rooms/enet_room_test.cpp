// The room service over real ENet on loopback: an embedded service and real clients (and raw peers that
// send what no honest client would) in one process.
#include <gtest/gtest.h>

#include <algorithm>

#include <thread>

#include "server/rooms/embedded_room_service.h"
#include "server/rooms/enet_room_client.h"
#include "tests/server/rooms/room_test_support.h"
#include "tests/support/alloc_counter.h"

namespace qr::rooms {
namespace {

using namespace std::chrono_literals;
using testing::PollUntil;
using testing::RawPeer;
using testing::TestPlayer;

class EnetRoomTest : public ::testing::Test {
  protected:
    void SetUp() override { StartService({}); }

    void StartService(RoomHostSettings settings) {
        service_ = std::make_unique<EmbeddedRoomService>(std::move(settings));
        const Status started = service_->Start("127.0.0.1", 0);
        // A fatal failure here, reached through `SetUp`, makes gtest skip the test body, so no
        // test runs against a service that is not listening.
        ASSERT_TRUE(started.Ok()) << started.Error();
        ASSERT_NE(service_->Port(), 0);
    }

    // Polls only the new client until it is in the lobby. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value; on a timeout the player is still handed
    // back and the failure carries its name.
    std::unique_ptr<TestPlayer> Player(const std::string& name) {
        auto player = std::make_unique<TestPlayer>(MakeEnetRoomClient());
        (*player)->Connect("127.0.0.1", service_->Port(), name);
        EXPECT_TRUE(PollUntil({player->client.get()}, [&] { return (*player)->InLobby(); })) << name;
        return player;
    }

    // Two players in one room through random join: the first finds none and creates, the second lands in it.
    void Meet(TestPlayer& first, TestPlayer& second) {
        // A true return covers only the request; the answer arrives later as an event, and only
        // while the client is polled. That is why each request here is followed by a `PollUntil`.
        ASSERT_TRUE(first->JoinRandom(2));
        ASSERT_TRUE(PollUntil({first.client.get()},
                              [&] { return first.heard.Saw("random join failed noRoomFound"); }));
        ASSERT_TRUE(first->CreateRoom("", 2));
        ASSERT_TRUE(PollUntil({first.client.get()}, [&] { return first->InRoom(); }));
        ASSERT_TRUE(second->JoinRandom(2));
        // Both clients are polled because two separate messages are awaited: the second player's
        // own entry and the first player's news that the room now holds two.
        ASSERT_TRUE(PollUntil({first.client.get(), second.client.get()},
                              [&] { return second->InRoom() && first->Room().players.size() == 2; }));
    }

    // The service publishes its counters once a turn; waits a moment for them.
    bool StatsReach(const std::function<bool(const RoomServiceStats&)>& holds) {
        // The condition is tested before the clock, so counters that already fit return at once.
        // After a second the result is false rather than a failure, which leaves the verdict to
        // the caller's EXPECT_TRUE.
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (!holds(service_->Stats())) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // As a fixture member it outlives the locals of the test body, so the clients and raw peers
    // are destroyed before the service is.
    std::unique_ptr<EmbeddedRoomService> service_;
};

TEST_F(EnetRoomTest, TwoClientsMeetAndRpcsReachOthersMasterAndAll) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);
    EXPECT_EQ((*bo)->Room().name, (*anna)->Room().name);
    EXPECT_TRUE((*anna)->IsMaster());
    EXPECT_EQ((*bo)->PlayerNames(), (std::vector<std::string>{"Anna", "Bo"}));

    ASSERT_TRUE((*bo)->Rpc("AskJoinRoom", RpcTarget::master, {std::string("Bo")}));
    ASSERT_TRUE((*anna)->Rpc("SendJoinRoom", RpcTarget::others, {std::string("Anna;Bo")}));
    ASSERT_TRUE((*anna)->Rpc("SendSyncAvatar", RpcTarget::all, {Bytes(5000, 0xAB)}));
    // Two calls each: Anna hears "AskJoinRoom" as the master and her own "SendSyncAvatar"; Bo
    // hears "SendJoinRoom" and "SendSyncAvatar". A call sent to `others` does not come back to its
    // sender.
    ASSERT_TRUE(PollUntil({anna->client.get(), bo->client.get()},
                          [&] { return anna->heard.rpcs.size() == 2 && bo->heard.rpcs.size() == 2; }));
    // Anna hears Bo's call and her own "all" call; calls of two senders have no order between them.
    auto heardFirst = [](const auto& rpcs, const std::string& method) {
        return std::find_if(rpcs.begin(), rpcs.end(), [&](const auto& r) { return r.method == method; });
    };
    const auto ask = heardFirst(anna->heard.rpcs, "AskJoinRoom");
    ASSERT_NE(ask, anna->heard.rpcs.end());
    EXPECT_EQ(ask->sender, (*bo)->LocalActor());
    EXPECT_NE(heardFirst(anna->heard.rpcs, "SendSyncAvatar"), anna->heard.rpcs.end());
    // Fixed positions are fine for Bo, since both of his calls come from Anna and one sender's
    // calls keep their order.
    EXPECT_EQ(bo->heard.rpcs[0].method, "SendJoinRoom");
    EXPECT_EQ(*TextAt(bo->heard.rpcs[0].args, 0), "Anna;Bo");
    EXPECT_EQ(*BytesAt(bo->heard.rpcs[1].args, 0), Bytes(5000, 0xAB))
        << "bigger than one datagram, still whole";
}

TEST_F(EnetRoomTest, ManyRpcsArriveInOrder) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);
    // The argument is the sequence number, and all 200 calls are handed over before anyone polls
    // again.
    for (std::int32_t i = 0; i < 200; ++i)
        ASSERT_TRUE((*anna)->Rpc("Count", RpcTarget::others, {i}));
    ASSERT_TRUE(
        PollUntil({anna->client.get(), bo->client.get()}, [&] { return bo->heard.rpcs.size() == 200; }));
    // Position and argument must agree, so a lost, repeated or swapped call shows up: if call 57
    // were missing, index 57 would hold 58.
    for (std::int32_t i = 0; i < 200; ++i)
        EXPECT_EQ(*IntAt(bo->heard.rpcs[static_cast<std::size_t>(i)].args, 0), i);
}

TEST_F(EnetRoomTest, MasterOnlyRpcsFromTheOtherPlayerAreRefused) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);
    ASSERT_TRUE((*bo)->Rpc("SendStartGame", RpcTarget::all, {}));
    ASSERT_TRUE((*bo)->Rpc("SendKickPlayer", RpcTarget::others, {std::string("Anna")}));
    ASSERT_TRUE((*bo)->Rpc("SendSyncServer", RpcTarget::others, {}));
    ASSERT_TRUE((*bo)->Rpc("Marker", RpcTarget::all, {}));  // the service handles in order: after the three
    // The marker makes the negative checks below mean something. Once Anna has heard it, the three
    // earlier calls would have reached her too if they had been let through; without the wait, a
    // late call would look like a refused one.
    ASSERT_TRUE(PollUntil({anna->client.get(), bo->client.get()},
                          [&] { return anna->heard.Saw("rpc Marker") && bo->heard.Saw("rpc Marker"); }));
    for (const char* method : {"SendStartGame", "SendKickPlayer", "SendSyncServer"}) {
        EXPECT_TRUE(bo->heard.Saw(std::string("refused notMaster ") + method));
        EXPECT_FALSE(anna->heard.Saw(std::string("rpc ") + method));
    }
}

TEST_F(EnetRoomTest, AThirdJoinAndAJoinOfAClosedRoomAreRefused) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    auto cy = Player("Cy");
    ASSERT_TRUE((*anna)->CreateRoom("Race", 2));
    ASSERT_TRUE(PollUntil({anna->client.get()}, [&] { return (*anna)->InRoom(); }));
    ASSERT_TRUE((*bo)->JoinRoom("Race"));
    ASSERT_TRUE(PollUntil({bo->client.get()}, [&] { return (*bo)->InRoom(); }));
    ASSERT_TRUE((*cy)->JoinRoom("Race"));
    // Anna and Bo fill both places of the two-player room, so Cy is the one too many.
    ASSERT_TRUE(PollUntil({cy->client.get()}, [&] { return cy->heard.Saw("join failed roomFull"); }));

    ASSERT_TRUE((*bo)->LeaveRoom());
    ASSERT_TRUE((*anna)->CloseRoom());
    // Waits until Anna's own view shows the room closed with one player left. With one of two
    // places free, the next refusal can only come from the closing, not from a full room.
    ASSERT_TRUE(PollUntil({anna->client.get(), bo->client.get()}, [&] {
        return (*bo)->InLobby() && !(*anna)->Room().open && (*anna)->Room().players.size() == 1;
    }));
    ASSERT_TRUE((*cy)->JoinRoom("Race"));
    ASSERT_TRUE(PollUntil({cy->client.get()}, [&] { return cy->heard.Saw("join failed roomClosed"); }));
}

TEST_F(EnetRoomTest, NamedRoomsShowInTheRoomList) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    auto lobby = Player("Cy");
    ASSERT_TRUE((*anna)->CreateRoom("Alpha", 2));
    ASSERT_TRUE((*bo)->CreateRoom("Alpha", 2));
    ASSERT_TRUE(PollUntil({anna->client.get(), bo->client.get()},
                          [&] { return (*anna)->InRoom() && bo->heard.Saw("create failed nameTaken"); }));
    // This player is in no room, so the list is asked for from the lobby.
    ASSERT_TRUE((*lobby)->RequestRoomList());
    ASSERT_TRUE(PollUntil({lobby->client.get()}, [&] { return lobby->heard.Saw("room list"); }));
    // Two creations were asked for under one name, yet one entry is listed: the refused request
    // left no second room behind, and its sender is not counted among the players.
    ASSERT_EQ(lobby->heard.roomList.size(), 1u);
    EXPECT_EQ(lobby->heard.roomList[0].name, "Alpha");
    EXPECT_EQ(lobby->heard.roomList[0].players, 1);
    EXPECT_EQ(lobby->heard.roomList[0].maxPlayers, 2);
    EXPECT_TRUE(lobby->heard.roomList[0].open);
}

TEST_F(EnetRoomTest, LivePicturesArriveOnTheUnreliableChannel) {
    auto anna = Player("Anna");
    ASSERT_TRUE((*anna)->CreateRoom("Race", 2));
    ASSERT_TRUE(PollUntil({anna->client.get()}, [&] { return (*anna)->InRoom(); }));
    // A raw peer watches instead of a client because it records the channel and the delivery mode
    // of each message, which the test has to check.
    RawPeer watcher(service_->Port());
    ASSERT_TRUE(watcher.Greet());
    watcher.SendClient(wire::JoinRoom{"Race"});

    // A picture of a few KB, bigger than one datagram: it travels in unreliable fragments.
    std::vector<std::uint8_t> picture(3000);
    // The pattern wraps at 256, for example 37 * 7 = 259 is stored as 3. Neighbouring bytes
    // differ, so fragments put together wrongly would be likely to fail the comparison below,
    // which a constant fill might pass.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i * 7);
    // Up to ten tries, because a picture may be lost and the first may be sent before the service
    // has handled the watcher's join.
    for (int i = 0; i < 10 && watcher.CountHeard<wire::Frame>() == 0; ++i) {
        (*anna)->SendFrame(picture);
        // The condition is never true, so this just keeps Anna's client running for 20 ms and lets
        // the picture go out.
        PollUntil(
            {anna->client.get()}, [] { return false; }, 20ms);
        watcher.Pump(30ms);
    }
    ASSERT_GT(watcher.CountHeard<wire::Frame>(), 0u);
    // `Heard`, `HeardOn` and `HeardReliably` run in parallel: index i means the same message in
    // all three. Other messages, such as the answer to the join, are skipped.
    for (std::size_t i = 0; i < watcher.Heard().size(); ++i) {
        if (const auto* frame = std::get_if<wire::Frame>(&watcher.Heard()[i])) {
            EXPECT_EQ(watcher.HeardOn()[i], Channel::frames);
            EXPECT_FALSE(watcher.HeardReliably()[i]) << "a late picture is dropped, never resent";
            EXPECT_EQ(frame->sender, (*anna)->LocalActor());
            EXPECT_TRUE(
                std::equal(frame->picture.begin(), frame->picture.end(), picture.begin(), picture.end()));
        }
    }
}

TEST_F(EnetRoomTest, OversizedPicturesAreDroppedAndTheSenderStays) {
    auto anna = Player("Anna");
    ASSERT_TRUE((*anna)->CreateRoom("Race", 2));
    ASSERT_TRUE(PollUntil({anna->client.get()}, [&] { return (*anna)->InRoom(); }));
    RawPeer sender(service_->Port());
    ASSERT_TRUE(sender.Greet());
    sender.SendClient(wire::JoinRoom{"Race"});
    // Anna's player count is the sign that the raw peer is in the room; pictures sent earlier
    // would have no one to reach.
    ASSERT_TRUE(PollUntil({anna->client.get()}, [&] { return (*anna)->Room().players.size() == 2; }));

    // One byte past the limit, the smallest picture that has to be dropped.
    const std::vector<std::uint8_t> huge(limits::frameBytes + 1, 1);
    const std::vector<std::uint8_t> small(1000, 2);
    sender.SendClient(wire::Frame{0, huge}, Channel::frames);
    // Gives the oversized picture time to be sent and handled before the small one follows it.
    sender.Pump(50ms);
    sender.SendClient(wire::Frame{0, small}, Channel::frames);
    ASSERT_TRUE(PollUntil({anna->client.get()}, [&] { return !anna->heard.frames.empty(); }));
    // Had the oversized picture been passed on, it would be among these and differ in size and
    // content.
    for (const auto& frame : anna->heard.frames)
        EXPECT_EQ(frame, small);
    // Dropping the picture must not cost the sender its connection: it is up now and no disconnect
    // follows within 50 ms.
    EXPECT_TRUE(sender.Connected());
    EXPECT_FALSE(sender.WaitForDisconnect(50ms));
    EXPECT_TRUE(StatsReach([](const RoomServiceStats& s) { return s.framesDropped >= 1; }));
}

// What a broken or hostile client might send. Each drops that peer; a room next door goes on.
TEST_F(EnetRoomTest, GarbageDropsThePeerWhileAnotherRoomGoesOn) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);

    // `greet` tells whether the peer completes the hello first. Without it, the bytes are the
    // first thing the service hears from that peer.
    struct Case {
        const char* what;
        bool greet;
        Channel channel;
        std::vector<std::uint8_t> bytes;
    };
    // Each case breaks one rule, so what it proves stays clear. In the size case the argument
    // alone is as big as the whole message may be, and the rest of the encoding pushes it over.
    const std::vector<Case> cases = {
        {"random bytes", true, Channel::reliable, {0x13, 0x37, 0xFF, 0x00, 0x42}},
        {"a room request before hello", false, Channel::reliable,
         wire::EncodedClient(wire::JoinRandom{2, true})},
        {"a second hello", true, Channel::reliable, wire::EncodedClient(wire::Hello{"v1.0", "Again"})},
        {"an RPC on the picture channel", true, Channel::frames,
         wire::EncodedClient(wire::Rpc{RpcTarget::all, "SendStartGame", {}})},
        {"a method name that is no identifier", true, Channel::reliable,
         wire::EncodedClient(wire::Rpc{RpcTarget::all, "Send;Start", {}})},
        {"a reliable message past the size limit", true, Channel::reliable,
         wire::EncodedClient(wire::Rpc{RpcTarget::all, "Big", {Bytes(limits::reliableMessageBytes, 0)}})},
        {"a truncated message", true, Channel::reliable, {protocolVersion, 10, 0, 5, 'S'}},
    };
    // A new peer for each case, since the one before has been disconnected.
    for (const Case& c : cases) {
        RawPeer peer(service_->Port());
        ASSERT_TRUE(peer.Connected()) << c.what;
        if (c.greet) {
            ASSERT_TRUE(peer.Greet()) << c.what;
        }
        peer.Send(c.channel, c.bytes);
        EXPECT_EQ(peer.WaitForDisconnect(2s), DisconnectReason::protocolError) << c.what;
    }
    // An exact match: seven cases must give seven drops, one per peer, with neither Anna nor Bo
    // among them.
    EXPECT_TRUE(StatsReach([&](const RoomServiceStats& s) { return s.droppedMalformed == cases.size(); }));

    ASSERT_TRUE((*anna)->Rpc("StillHere", RpcTarget::others, {}));
    EXPECT_TRUE(
        PollUntil({anna->client.get(), bo->client.get()}, [&] { return bo->heard.Saw("rpc StillHere"); }));
}

TEST_F(EnetRoomTest, APeerOfAnotherProtocolIsTurnedAwayAtTheDoor) {
    // The token is built for the next protocol version, so this peer is refused for its version
    // before it has sent any message.
    RawPeer stranger(service_->Port(), ConnectToken(protocolVersion + 1));
    EXPECT_EQ(stranger.WaitForDisconnect(2s), DisconnectReason::versionMismatch);
    // This one asks for a single channel, too few to carry both reliable messages and pictures,
    // and gets the same reason.
    RawPeer narrow(service_->Port(), std::nullopt, 1);
    EXPECT_EQ(narrow.WaitForDisconnect(2s), DisconnectReason::versionMismatch) << "too few channels";
}

TEST_F(EnetRoomTest, AFloodingPeerIsDroppedWhileAnotherRoomGoesOn) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);
    RawPeer flooder(service_->Port());
    ASSERT_TRUE(flooder.Greet());
    const auto ping = wire::EncodedClient(wire::Ping{});
    // The ping is encoded once and sent without a pause. Each message is valid in itself, so only
    // their number can lead to the drop.
    for (int i = 0; i < 2000; ++i)
        flooder.Send(Channel::reliable, ping);
    EXPECT_EQ(flooder.WaitForDisconnect(3s), DisconnectReason::flooding);
    // Exactly one: the two players in the other room were not taken for flooders.
    EXPECT_TRUE(StatsReach([](const RoomServiceStats& s) { return s.droppedFlooding == 1; }));

    ASSERT_TRUE((*anna)->Rpc("StillHere", RpcTarget::others, {}));
    EXPECT_TRUE(
        PollUntil({anna->client.get(), bo->client.get()}, [&] { return bo->heard.Saw("rpc StillHere"); }));
}

TEST_F(EnetRoomTest, WhenTheMasterLeavesTheOtherHearsAtOnceAndBecomesMaster) {
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);
    (*anna)->Disconnect();
    // Anna is polled as well, because her own client reports the end of her connection while it is
    // polled.
    ASSERT_TRUE(PollUntil(
        {anna->client.get(), bo->client.get()}, [&] { return bo->heard.Saw("master Bo"); }, 2s));
    EXPECT_TRUE(bo->heard.Saw("player left Anna"));
    EXPECT_TRUE((*bo)->IsMaster());
    EXPECT_EQ(anna->heard.disconnected, DisconnectReason::clientLeft);
}

TEST_F(EnetRoomTest, StoppingTheServiceTellsEveryPlayer) {
    auto anna = Player("Anna");
    service_->Stop();
    // The reason reaches the client's listener through polling, so Anna is polled after the
    // service has already stopped.
    EXPECT_TRUE(PollUntil(
        {anna->client.get()}, [&] { return anna->heard.disconnected.has_value(); }, 2s));
    EXPECT_EQ(anna->heard.disconnected, DisconnectReason::serviceShutdown);
}

TEST_F(EnetRoomTest, GivingUpOnAConnectIsReportedOnTheNextPoll) {
    // The port is read while the service is up. After the stop nobody answers there, so the
    // connect below stays pending.
    const std::uint16_t port = service_->Port();
    service_->Stop();
    TestPlayer lonely(MakeEnetRoomClient());
    lonely->Connect("127.0.0.1", port, "Anna");
    EXPECT_EQ(lonely->State(), RoomClientState::connecting);
    lonely->Disconnect();
    // A single poll without waiting: the report must not depend on an answer from the other side,
    // which will never come.
    lonely->Poll();
    EXPECT_EQ(lonely.heard.disconnected, DisconnectReason::clientLeft);
}

// During a race the client sends and receives a picture every frame or so; once warm, its own code
// allocates nothing for that (ENet's packets come from malloc, which this count leaves out).
TEST_F(EnetRoomTest, AWarmClientSendsAndReceivesPicturesWithoutAllocating) {
    // Only counts. The listener a `TestPlayer` starts with keeps every picture, and storing them
    // would itself allocate and spoil the measurement.
    struct FrameCounter : RoomListener {
        int frames = 0;
        void OnFrame(ActorId, std::span<const std::uint8_t>) override { ++frames; }
    };
    auto anna = Player("Anna");
    auto bo = Player("Bo");
    Meet(*anna, *bo);
    FrameCounter annaHears, boHears;
    (*anna)->SetListener(&annaHears);
    (*bo)->SetListener(&boHears);
    const std::vector<std::uint8_t> picture(1700, 0x3C);
    // One round sends a picture each way and polls until two more have arrived, for example from 8
    // to 10. A lost picture costs the round its one-second limit but does not fail it.
    const auto exchange = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            (*anna)->SendFrame(picture);
            (*bo)->SendFrame(picture);
            const int before = annaHears.frames + boHears.frames;
            const auto deadline = std::chrono::steady_clock::now() + 1s;
            while (annaHears.frames + boHears.frames < before + 2 &&
                   std::chrono::steady_clock::now() < deadline) {
                (*anna)->Poll();
                (*bo)->Poll();
            }
        }
    };
    exchange(10);  // warm: buffers have grown to their size
    // Counting starts only after the warm-up, so the growth of the buffers is left out.
    const qr::testing::AllocationScope scope;
    exchange(20);
    // Counted at malloc, this thread: ENet allocates each packet and command itself (inside libenet);
    // the clients' own code adds nothing per picture, so the count stays within ENet's share per round.
    constexpr std::uint64_t kEnetAllocationsPerRound = 24;
    // If allocations made in C are counted, ENet's own appear too and the limit is 20 * 24 = 480.
    // Otherwise the count must be exactly zero.
    if (qr::testing::CountsCAllocations()) {
        EXPECT_LE(scope.ThreadCount(), 20 * kEnetAllocationsPerRound);
    } else {
        EXPECT_EQ(scope.ThreadCount(), 0u) << "our code allocates nothing per picture";
    }
    // Out of 10 + 20 = 30 rounds, up to five pictures may be lost in each direction. The check
    // also shows that the allocation count was taken while pictures really flowed.
    EXPECT_GE(annaHears.frames, 25);
    EXPECT_GE(boHears.frames, 25);
}

// The same fixture with both timeouts cut to 300 ms, so that a test can wait for them to run out.
// It replaces the base `SetUp` entirely, so just one service is started.
class IdleEnetRoomTest : public EnetRoomTest {
  protected:
    void SetUp() override {
        RoomHostSettings settings;
        settings.service.idleTimeout = 300ms;
        settings.service.helloTimeout = 300ms;
        StartService(settings);
    }
};

TEST_F(IdleEnetRoomTest, SilentPeersTimeOutWhileAWaitingPlayerStays) {
    auto anna = Player("Anna");
    ASSERT_TRUE((*anna)->CreateRoom("", 2));
    RawPeer silent(service_->Port());
    ASSERT_TRUE(silent.Greet());
    RawPeer mute(service_->Port());  // never even says hello
    std::optional<DisconnectReason> silentEnd, muteEnd;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // Anna is polled between the two 5 ms waits, far more often than the 300 ms limit demands. The
    // three-second deadline ends the loop if a peer is never dropped.
    while ((!silentEnd || !muteEnd) && std::chrono::steady_clock::now() < deadline) {
        (*anna)->Poll();
        silentEnd = silent.WaitForDisconnect(5ms);
        muteEnd = mute.WaitForDisconnect(5ms);
    }
    // One peer greeted and then fell silent, the other never greeted; both endings carry the same
    // reason.
    EXPECT_EQ(silentEnd, DisconnectReason::idle);
    EXPECT_EQ(muteEnd, DisconnectReason::idle);
    // Anna waited all that time alone in her room, polling: her keep-alive kept her in.
    PollUntil(
        {anna->client.get()}, [] { return false; }, 500ms);
    // The extra 500 ms alone is longer than the idle limit, so a client that did not keep itself
    // alive would be out by now.
    EXPECT_TRUE((*anna)->InRoom());
    EXPECT_FALSE(anna->heard.disconnected);
}

}  // namespace
}  // namespace qr::rooms
