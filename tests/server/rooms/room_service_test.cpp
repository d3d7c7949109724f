// The room service's rules, played through the loopback hub: the real service and the real client logic
// without sockets, so every case is quick and exact (the hub's clock moves only when told).
#include "server/rooms/loopback_room_hub.h"

#include <gtest/gtest.h>

#include "tests/server/rooms/room_test_support.h"

namespace qr::rooms {
namespace {

using testing::RecordingListener;
using testing::TestPlayer;

// Fixture that owns one hub and the players made from it. A test asks something of a client, calls
// Settle() so that requests and answers travel, then checks the client's own state or the lines
// its listener wrote down. Without the Settle() the check would run before the answer has been
// delivered.
class RoomServiceTest : public ::testing::Test {
  protected:
    // The default argument lets plain tests build the fixture with no settings, while a derived
    // fixture hands in its own before the hub exists.
    explicit RoomServiceTest(RoomServiceSettings settings = {}) : hub_(std::move(settings)) {}

    // Connects a new player and returns it once it stands in the lobby. The check is an EXPECT
    // because ASSERT macros return nothing and cannot be used in a function that returns a
    // reference. Settle() polls the earlier players too, so their pending callbacks also run here.
    TestPlayer& Player(const std::string& name) {
        players_.push_back(std::make_unique<TestPlayer>(hub_.MakeClient()));
        TestPlayer& player = *players_.back();
        player->Connect("127.0.0.1", 1, name);
        Settle();
        EXPECT_TRUE(player->InLobby()) << name;
        return player;
    }

    // Every exchange the loopback needs is over after a few polls of everyone.
    void Settle() {
        // Players are polled in the order they were added, so something a later player causes for
        // an earlier one waits for the next round. That is why one round is not enough. The hub's
        // clock does not move here, so no timeout can pass.
        for (int round = 0; round < 8; ++round) {
            for (auto& player : players_)
                player->client->Poll();
        }
    }

    // A room with `master` in it first and `other` joined by random join.
    void Pair(TestPlayer& master, TestPlayer& other) {
        // The ASSERT macros need a function returning void. The room has to exist before the
        // random join is sent, hence the Settle() between them; otherwise the join would end in
        // noRoomFound.
        ASSERT_TRUE(master->CreateRoom("", 2));
        Settle();
        ASSERT_TRUE(other->JoinRandom(2));
        Settle();
        ASSERT_TRUE(master->InRoom());
        ASSERT_TRUE(other->InRoom());
    }

    // Members are destroyed in reverse order, so the players and their clients go before the hub
    // that made them. Keep the hub declared first.
    LoopbackRoomHub hub_;
    // Held by pointer because each client keeps the address of its player's `heard`, and tests
    // keep references from Player(). Both must stay valid when the vector grows.
    std::vector<std::unique_ptr<TestPlayer>> players_;
};

TEST_F(RoomServiceTest, RandomJoinFailsThenTheSecondPlayerLandsInTheFirstsRoom) {
    TestPlayer& anna = Player("Anna");
    TestPlayer& bo = Player("Bo");

    // True only means that the request was accepted for sending. Whether it succeeded is told
    // later through a callback, here as a failure because no room exists yet.
    ASSERT_TRUE(anna->JoinRandom(2));
    Settle();
    EXPECT_TRUE(anna.heard.Saw("random join failed noRoomFound"));
    ASSERT_TRUE(anna->CreateRoom("", 2));
    Settle();
    // Being last in the list shows the order of the callbacks: "created" comes first and "joined"
    // after it.
    EXPECT_EQ(anna.heard.events.back(), "joined");
    EXPECT_TRUE(anna.heard.Saw("created"));
    EXPECT_TRUE(anna->IsMaster());
    EXPECT_EQ(anna->Room().name.front(), '#') << "a room the quick match creates is named by the service";

    ASSERT_TRUE(bo->JoinRandom(2));
    Settle();
    EXPECT_TRUE(bo.heard.Saw("joined"));
    EXPECT_FALSE(bo.heard.Saw("created"));
    EXPECT_FALSE(bo->IsMaster());
    EXPECT_EQ(bo->Room().name, anna->Room().name);
    EXPECT_EQ(bo->PlayerNames(), (std::vector<std::string>{"Anna", "Bo"}));
    EXPECT_TRUE(anna.heard.Saw("player joined Bo"));
    // Both sides must list the players in the same order, the one who was there first in front.
    EXPECT_EQ(anna->PlayerNames(), bo->PlayerNames());
}

TEST_F(RoomServiceTest, PlayersSearchingAtOnceMeetInsteadOfEachOpeningARoom) {
    std::vector<TestPlayer*> searching;
    for (const char* name : {"A", "B", "C", "D"})
        searching.push_back(&Player(name));
    // No Settle() stands between the four requests, so nobody has seen an answer when the last one
    // is made. A opens a room and B fills it, then C opens another and D fills that: two rooms of
    // two, not four of one.
    for (TestPlayer* player : searching)
        ASSERT_TRUE((*player)->JoinRandomOrCreate(2));
    Settle();
    EXPECT_EQ(hub_.Stats().rooms, 2u);
    for (TestPlayer* player : searching)
        EXPECT_EQ((*player)->Room().players.size(), 2u);
    // The pairs follow the order of the requests, so A shares with B and C with D.
    EXPECT_EQ(searching[0]->client->Room().name, searching[1]->client->Room().name);
    EXPECT_EQ(searching[2]->client->Room().name, searching[3]->client->Room().name);
}

TEST_F(RoomServiceTest, RpcsReachTheirTargetGroup) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    Pair(master, other);
    // One row per sender and target, with who should hear the call. The group is relative to the
    // sender: `others` from the master reaches only the second player, and from the second player
    // only the master. `master` and `all` can include the sender itself.
    struct Case {
        bool fromMaster;
        RpcTarget target;
        bool masterHears;
        bool otherHears;
    };
    const Case cases[] = {
        {true, RpcTarget::others, false, true},  {true, RpcTarget::master, true, false},
        {true, RpcTarget::all, true, true},      {false, RpcTarget::others, true, false},
        {false, RpcTarget::master, true, false}, {false, RpcTarget::all, true, true},
    };
    for (const Case& c : cases) {
        // Counts are per case, so earlier calls must go. Without this the second case, which
        // expects the other player to hear nothing, would still find the one call from the first
        // case.
        master.heard.rpcs.clear();
        other.heard.rpcs.clear();
        TestPlayer& sender = c.fromMaster ? master : other;
        // The argument types are spelled out so that each value is stored as text, integer or
        // float and can be compared with the same three below.
        ASSERT_TRUE(sender->Rpc("AskJoinRoom", c.target, {std::string("Bo"), std::int32_t{3}, 0.5f}));
        Settle();
        const std::string what = std::string(c.fromMaster ? "master" : "other") + " to target " +
                                 std::to_string(static_cast<int>(c.target));
        EXPECT_EQ(master.heard.rpcs.size(), c.masterHears ? 1u : 0u) << what;
        EXPECT_EQ(other.heard.rpcs.size(), c.otherHears ? 1u : 0u) << what;
        // Whoever heard the call must have been told the true sender and the unchanged arguments.
        // A listener that heard nothing has an empty list and is passed over.
        for (auto* heard : {&master.heard, &other.heard}) {
            for (const auto& rpc : heard->rpcs) {
                EXPECT_EQ(rpc.sender, sender->LocalActor()) << what;
                EXPECT_EQ(rpc.args, (RoomValues{std::string("Bo"), std::int32_t{3}, 0.5f})) << what;
            }
        }
    }
}

TEST_F(RoomServiceTest, MasterOnlyRpcsAreRefusedFromTheOtherPlayer) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    Pair(master, other);
    for (const char* method : {"SendKickPlayer", "SendSyncServer", "SendStartGame"}) {
        // The client lets the call go and the service refuses it, so Rpc returns true and the
        // refusal arrives as a callback. The target is `all`, so the last check also shows that
        // the sender does not hear its own refused call.
        ASSERT_TRUE(other->Rpc(method, RpcTarget::all, {}));
        Settle();
        // The service names the refused method as the detail, which makes the line different for
        // each of the three methods.
        EXPECT_TRUE(other.heard.Saw(std::string("refused notMaster ") + method));
        EXPECT_FALSE(master.heard.Saw(std::string("rpc ") + method)) << method;
        EXPECT_FALSE(other.heard.Saw(std::string("rpc ") + method)) << method;
    }
    // This must follow the loop: the event lists are never cleared, so an earlier "rpc
    // SendStartGame" line would make the refusal checks fail.
    ASSERT_TRUE(master->Rpc("SendStartGame", RpcTarget::all, {}));
    Settle();
    EXPECT_TRUE(master.heard.Saw("rpc SendStartGame")) << "the master is one of `all`";
    EXPECT_TRUE(other.heard.Saw("rpc SendStartGame"));
}

TEST_F(RoomServiceTest, AThirdPlayerIsTurnedAway) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    TestPlayer& third = Player("Cy");
    ASSERT_TRUE(master->CreateRoom("Race", 4));  // asks for four seats, gets two
    Settle();
    // The room reports the number of seats granted, not the four that were asked for.
    EXPECT_EQ(master->Room().maxPlayers, 2);
    ASSERT_TRUE(other->JoinRoom("Race"));
    Settle();
    ASSERT_TRUE(third->JoinRoom("Race"));
    Settle();
    // Joining by name says why that room refused, while a random join only says that no room was
    // found. Both are tried against the same full room.
    EXPECT_TRUE(third.heard.Saw("join failed roomFull"));
    ASSERT_TRUE(third->JoinRandom(2));
    Settle();
    EXPECT_TRUE(third.heard.Saw("random join failed noRoomFound"));
    EXPECT_EQ(master->Room().players.size(), 2u);
    // A failed join leaves the player in the lobby, free to try again.
    EXPECT_TRUE(third->InLobby());
}

TEST_F(RoomServiceTest, AClosedRoomTakesNoJoinAndOnlyTheMasterClosesIt) {
    TestPlayer& master = Player("Anna");
    TestPlayer& late = Player("Bo");
    ASSERT_TRUE(master->CreateRoom("Race", 2));
    Settle();
    ASSERT_TRUE(master->CloseRoom());
    Settle();
    EXPECT_FALSE(master->Room().open);
    // The room still has a free seat, so its being closed is the only reason to refuse. By name
    // the answer is roomClosed; the random search passes the room over and finds nothing.
    ASSERT_TRUE(late->JoinRoom("Race"));
    Settle();
    EXPECT_TRUE(late.heard.Saw("join failed roomClosed"));
    ASSERT_TRUE(late->JoinRandom(0));
    Settle();
    EXPECT_TRUE(late.heard.Saw("random join failed noRoomFound"));

    TestPlayer& host = Player("Cy");
    TestPlayer& guest = Player("Di");
    // The random join inside Pair() can only end up with Cy, because "Race" is closed although it
    // has a seat left.
    Pair(host, guest);
    ASSERT_TRUE(guest->CloseRoom());
    Settle();
    // This refusal carries no detail, so the line ends after the reason.
    EXPECT_TRUE(guest.heard.Saw("refused notMaster"));
    EXPECT_TRUE(host->Room().open);
}

TEST_F(RoomServiceTest, NamedRoomsAreUniqueCleanedAndListed) {
    TestPlayer& anna = Player("Anna");
    TestPlayer& bo = Player("Bo");
    TestPlayer& cy = Player("Cy");
    TestPlayer& lobby = Player("Di");
    // The space in front and the line break are cleaned away before the name is used, so the next
    // request for "Alpha" collides with this room.
    ASSERT_TRUE(anna->CreateRoom(" Alpha\n", 2));
    Settle();
    EXPECT_EQ(anna->Room().name, "Alpha");
    ASSERT_TRUE(bo->CreateRoom("Alpha", 2));
    Settle();
    EXPECT_TRUE(bo.heard.Saw("create failed nameTaken"));
    EXPECT_TRUE(bo->InLobby());
    // There is no Settle() between these two, so the join depends on Bo's create being handled
    // before Cy's request. Bo was added first and is polled first.
    ASSERT_TRUE(bo->CreateRoom("Beta", 2));
    ASSERT_TRUE(cy->JoinRoom("Beta"));
    Settle();

    ASSERT_TRUE(lobby->RequestRoomList());
    Settle();
    ASSERT_TRUE(lobby.heard.Saw("room list"));
    // Full rooms are listed too: Alpha has one of two seats taken and Beta both.
    ASSERT_EQ(lobby.heard.roomList.size(), 2u);
    // Rooms with a free seat come first.
    EXPECT_EQ(lobby.heard.roomList[0].name, "Alpha");
    EXPECT_EQ(lobby.heard.roomList[0].players, 1);
    EXPECT_EQ(lobby.heard.roomList[0].maxPlayers, 2);
    EXPECT_EQ(lobby.heard.roomList[1].name, "Beta");
    EXPECT_EQ(lobby.heard.roomList[1].players, 2);

    ASSERT_TRUE(lobby->JoinRoom("Nowhere"));
    Settle();
    EXPECT_TRUE(lobby.heard.Saw("join failed roomNotFound"));
}

TEST_F(RoomServiceTest, PlayersOfAnotherGameVersionDoNotMeet) {
    TestPlayer& anna = Player("Anna");
    // Built by hand because Player() has no way to pass a game version. It still goes into
    // players_, or Settle() would not poll it.
    players_.push_back(std::make_unique<TestPlayer>(hub_.MakeClient()));
    TestPlayer& old = *players_.back();
    old->Connect("127.0.0.1", 1, "Old", "v0.9");
    Settle();
    ASSERT_TRUE(anna->CreateRoom("Race", 2));
    Settle();
    ASSERT_TRUE(old->JoinRandom(2));
    Settle();
    // Anna's room is open and has a seat, so only the version keeps the two apart.
    EXPECT_TRUE(old.heard.Saw("random join failed noRoomFound"));
}

TEST_F(RoomServiceTest, WhenTheMasterLeavesTheOtherPlayerBecomesMaster) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    Pair(master, other);
    ASSERT_TRUE(master->LeaveRoom());
    Settle();
    EXPECT_TRUE(master.heard.Saw("left"));
    EXPECT_TRUE(master->InLobby());
    EXPECT_TRUE(other.heard.Saw("player left Anna"));
    // The player who stays hears both of the departure and of the new master, who is itself.
    EXPECT_TRUE(other.heard.Saw("master Bo"));
    EXPECT_TRUE(other->IsMaster());
    EXPECT_EQ(other->PlayerNames(), std::vector<std::string>{"Bo"});

    // The room has a seat again and takes the next player who searches.
    TestPlayer& next = Player("Cy");
    ASSERT_TRUE(next->JoinRandom(2));
    Settle();
    // The same name shows that Cy came into Bo's room rather than a new one.
    EXPECT_EQ(next->Room().name, other->Room().name);
}

TEST_F(RoomServiceTest, TheMasterKicksTheOtherPlayerButNotTheOtherWayRound) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    Pair(master, other);
    ASSERT_TRUE(other->KickPlayer(master->LocalActor()));
    Settle();
    EXPECT_TRUE(other.heard.Saw("refused notMaster"));
    ASSERT_TRUE(master->KickPlayer(other->LocalActor()));
    Settle();
    // The line differs from the plain "left" of someone who leaves by choice, and Saw() compares
    // whole lines.
    EXPECT_TRUE(other.heard.Saw("left kicked"));
    EXPECT_TRUE(master.heard.Saw("player left Bo"));
    EXPECT_EQ(master->Room().players.size(), 1u);
}

TEST_F(RoomServiceTest, ObjectsBelongToTheirOwnerAndGoWithIt) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    // Pair() is not used, because the object has to exist before the second player joins.
    ASSERT_TRUE(master->CreateRoom("", 2));
    Settle();
    // The id comes back at once, without waiting for the service, and 0 would mean that no object
    // was made. OwnerOf() needs nothing but the id, so the owner is part of the id itself.
    const NetworkId server = master->Instantiate("PreSyncServer", {std::int32_t{0}});
    ASSERT_NE(server, 0u);
    EXPECT_EQ(OwnerOf(server), master->LocalActor());
    ASSERT_TRUE(other->JoinRandom(2));
    Settle();
    // A player who joins later is told of the objects already there.
    ASSERT_EQ(other.heard.instantiated.size(), 1u);
    EXPECT_EQ(other.heard.instantiated[0].prefab, "PreSyncServer");
    EXPECT_EQ(other.heard.instantiated[0].owner, master->LocalActor());

    // Only the newest waiting state goes out.
    for (std::int32_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(master->SendObjectState(server, {i}));
    Settle();
    // No poll comes between the three sends, so 1 and 2 are replaced while they wait and only 3
    // travels.
    ASSERT_EQ(other.heard.states.size(), 1u);
    EXPECT_EQ(other.heard.states[0].second, RoomValues{std::int32_t{3}});

    // Ownership is checked by the client itself, which returns false at once. The master-only
    // rules differ: there the request goes out and the refusal comes back later.
    EXPECT_FALSE(other->Destroy(server)) << "not the owner";
    EXPECT_FALSE(other->SendObjectState(server, {}));
    const NetworkId client = other->Instantiate("PreSyncClient");
    Settle();
    EXPECT_TRUE(master.heard.Saw("instantiated PreSyncClient"));
    EXPECT_EQ(master->Objects().size(), 2u);

    // Leaving takes the player's objects along. The master is told which one went and keeps its
    // own, so two objects become one.
    ASSERT_TRUE(other->LeaveRoom());
    Settle();
    EXPECT_TRUE(master.heard.Saw("destroyed " + std::to_string(client)));
    EXPECT_EQ(master->Objects().size(), 1u);
}

TEST_F(RoomServiceTest, OnlyTheNewestPictureIsSentAndDelivered) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    Pair(master, other);
    for (std::uint8_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(master->SendFrame(std::vector<std::uint8_t>(100, i)));
    Settle();
    ASSERT_EQ(other.heard.frames.size(), 1u);
    // Each picture is 100 bytes of its own number, so the content tells which one arrived: the
    // third.
    EXPECT_EQ(other.heard.frames[0], std::vector<std::uint8_t>(100, 3));
    EXPECT_EQ(other.heard.frameSenders[0], master->LocalActor());
    EXPECT_TRUE(master.heard.frames.empty()) << "a picture does not come back to its sender";
    // One byte above the limit is refused on the spot, before anything is sent.
    EXPECT_FALSE(master->SendFrame(std::vector<std::uint8_t>(limits::frameBytes + 1, 0)))
        << "too big to send";
}

TEST_F(RoomServiceTest, LeavingWhileTheJoinIsOnItsWayLeavesTheRoomAsSoonAsItExists) {
    TestPlayer& anna = Player("Anna");
    // Both calls are made before any poll, so the client is asked to leave a room it has not yet
    // been told about. The joined callback must then stay away, and the empty room must not remain
    // at the service.
    ASSERT_TRUE(anna->JoinRandomOrCreate(2));
    ASSERT_TRUE(anna->LeaveRoom());
    Settle();
    EXPECT_TRUE(anna->InLobby());
    EXPECT_FALSE(anna.heard.Saw("joined"));
    EXPECT_EQ(hub_.Stats().rooms, 0u);
}

TEST_F(RoomServiceTest, DisconnectingIsReportedOnTheNextPollAndTheOtherPlayerHearsOfIt) {
    TestPlayer& master = Player("Anna");
    TestPlayer& other = Player("Bo");
    Pair(master, other);
    // The listener is not called from inside Disconnect(). Its `disconnected` stays empty until a
    // later Poll, which lets a caller disconnect without being called back in the middle of its
    // own work.
    other->Disconnect();
    EXPECT_FALSE(other.heard.disconnected) << "callbacks come from Poll only";
    Settle();
    EXPECT_EQ(other.heard.disconnected, DisconnectReason::clientLeft);
    EXPECT_FALSE(other.heard.Saw("left")) << "no left-room callback with a disconnection";
    // The other player sees an ordinary departure, the same line as when someone leaves the room.
    EXPECT_TRUE(master.heard.Saw("player left Bo"));
}

// The same fixture with a stated idle limit, so that the timings in its test do not hang on the
// default setting.
class IdleRoomServiceTest : public RoomServiceTest {
  protected:
    // Static because it runs before the base class is constructed, when no member function of the
    // object may be relied on yet.
    static RoomServiceSettings Settings() {
        RoomServiceSettings settings;
        settings.idleTimeout = std::chrono::seconds(30);
        return settings;
    }
    IdleRoomServiceTest() : RoomServiceTest(Settings()) {}
};

TEST_F(IdleRoomServiceTest, APlayerWhoSaysNothingTimesOutWhileAPollingOneStays) {
    TestPlayer& polling = Player("Anna");
    TestPlayer& silent = Player("Bo");
    Pair(polling, silent);
    // Forty steps of one second against a limit of thirty: Bo passes the limit on the way, while
    // Anna is never more than a second from her last poll. A single jump of forty seconds would
    // leave her silent for too long as well. Settle() must not be used here, since it would poll
    // Bo too.
    for (int second = 0; second < 40; ++second) {
        hub_.AdvanceTime(std::chrono::seconds(1));
        polling->Poll();  // its keep-alive pings go out well within the limit
    }
    polling->Poll();
    EXPECT_TRUE(polling->InRoom());
    EXPECT_TRUE(polling.heard.Saw("player left Bo"));
    // Bo learns of the drop only when he polls again, and the reason he gets is idleness, not a
    // lost connection.
    silent->Poll();
    EXPECT_EQ(silent.heard.disconnected, DisconnectReason::idle);
    EXPECT_EQ(hub_.Stats().droppedIdle, 1u);
}

// The whole start of a race as the game plays it (names, avatars, close, live-picture objects,
// the start signal), to show the client carries it from end to end.
TEST_F(RoomServiceTest, TheRaceHandshakeRunsThrough) {
    // A listener that plays the game's part by answering from inside the callbacks. Each override
    // calls the recording one first, so the events are still written down. The second player sends
    // its name, the master replies with both names, and after StartGame() the two exchange their
    // objects and the start signal.
    struct Racer : RecordingListener {
        IRoomClient* client = nullptr;
        std::string name;
        std::vector<std::string> names;
        NetworkId syncWrite = 0;
        NetworkId syncRead = 0;
        bool started = false;

        void OnJoinedRoom() override {
            RecordingListener::OnJoinedRoom();
            // The role must already be known when this callback runs: the master starts the list
            // of names and the other player introduces itself to the master.
            if (client->IsMaster())
                names = {name};
            else
                client->Rpc("AskJoinRoom", RpcTarget::master, {name});
        }
        void OnInstantiated(const NetworkObject& object) override {
            RecordingListener::OnInstantiated(object);
            // Keeps only the last object heard of. The checks at the end therefore also show that
            // a player's own object does not arrive here: the second player makes its object after
            // hearing of the master's and would overwrite it.
            syncRead = object.id;
        }
        void OnRpc(const RpcEvent& call) override {
            RecordingListener::OnRpc(call);
            if (call.method == "AskJoinRoom") {
                names.push_back(*TextAt(call.args, 0));
                // Both names travel as one text, here "Anna;Bo".
                client->Rpc("SendJoinRoom", RpcTarget::others, {names[0] + ";" + names[1]});
            } else if (call.method == "SendJoinRoom") {
                names = {"", ""};
                const std::string& all = *TextAt(call.args, 0);
                // For "Anna;Bo" the separator is at 4, so the first name is the 4 characters
                // before it and the second starts at 5.
                names[0] = all.substr(0, all.find(';'));
                names[1] = all.substr(all.find(';') + 1);
            } else if (call.method == "SendSyncServer") {
                // Runs at the second player, which makes its own object before it reports back to
                // the master.
                syncWrite = client->Instantiate("PreSyncClient");
                client->Rpc("SendSyncClient", RpcTarget::master, {});
            } else if (call.method == "SendSyncClient") {
                // Runs at the master, who alone may send the start signal. The target is `all`, so
                // the master sets `started` through the same callback as the other player.
                client->Rpc("SendStartGame", RpcTarget::all, {});
            } else if (call.method == "SendStartGame") {
                started = true;
            }
        }
        void StartGame() {  // the master, at the end of the countdown
            // Closing comes first, so that nobody can join a race that is being set up.
            client->CloseRoom();
            syncWrite = client->Instantiate("PreSyncServer");
            client->Rpc("SendSyncServer", RpcTarget::others, {});
        }
    };
    // Taken straight from the hub, because Player() would install its own listener in place of a
    // Racer. These clients are not in players_, so the fixture's Settle() does not reach them and
    // the test polls them itself.
    auto masterClient = hub_.MakeClient();
    auto otherClient = hub_.MakeClient();
    Racer master, other;
    master.client = masterClient.get(), master.name = "Anna";
    other.client = otherClient.get(), other.name = "Bo";
    masterClient->SetListener(&master);
    otherClient->SetListener(&other);
    masterClient->Connect("127.0.0.1", 1, "Anna");
    otherClient->Connect("127.0.0.1", 1, "Bo");
    // One settle has to carry a chain of three calls, SendSyncServer, SendSyncClient and
    // SendStartGame, each sent from the callback of the one before. Hence several rounds.
    const auto settle = [&] {
        for (int i = 0; i < 10; ++i)
            masterClient->Poll(), otherClient->Poll();
    };
    settle();
    masterClient->JoinRandomOrCreate(2);
    // The first player must be in its room before the second one searches, which fixes who is
    // master.
    settle();
    otherClient->JoinRandomOrCreate(2);
    settle();
    EXPECT_EQ(master.names, (std::vector<std::string>{"Anna", "Bo"}));
    EXPECT_EQ(other.names, master.names);

    master.StartGame();
    settle();
    EXPECT_TRUE(master.started);
    EXPECT_TRUE(other.started);
    EXPECT_EQ(other.syncRead, master.syncWrite) << "the joining player bound the master's picture object";
    EXPECT_EQ(master.syncRead, other.syncWrite);
    EXPECT_FALSE(masterClient->Room().open);
}

}  // namespace
}  // namespace qr::rooms
