// The online race in the real main scene against a scripted opponent on the real room service: meeting,
// the countdown and the start on the master's signal, the live pictures both ways, who wins and who loses
// (leaving, crashing, losing the connection), what is saved, and the find-opponent dialog's timers.
#include "tests/scenes/race/race_fixture.h"

#include "game/race/live_frame.h"
#include "game/runner/hero_controller.h"

namespace qr::testing {
namespace {

using RaceRoomTest = RaceFixture;

// A good 60 x 80 JPEG made `size` bytes long by a comment segment after its start marker.
std::vector<std::uint8_t> PaddedJpeg(std::size_t size) {
    std::vector<std::uint8_t> jpeg = RaceFixture::Jpeg(60, 80);
    const std::size_t comment = size - jpeg.size();  // marker (2) + length (2) + text
    const std::size_t length = comment - 2;
    std::vector<std::uint8_t> out;
    out.reserve(size);  // one buffer: GCC's -O2 bounds check misreads the growth of a two-byte vector
    out.insert(out.end(), jpeg.begin(), jpeg.begin() + 2);
    for (const std::uint8_t byte :
         {std::uint8_t{0xFF}, std::uint8_t{0xFE}, static_cast<std::uint8_t>(length >> 8),
          static_cast<std::uint8_t>(length)})
        out.push_back(byte);
    out.insert(out.end(), length - 2, 'x');
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST_F(RaceRoomTest, TheFirstSearchMakesARoomTheSecondJoinsItAndTheMasterCountsDownAndStartsBoth) {
    MeetAsMaster();
    EXPECT_EQ(Modules::race.listNamePlayer, (std::vector<std::string>{"Anna", "Bo"}))
        << "the master adds the joining player";
    // The opponent asked to join and heard the list; neither sent an avatar, so each shows the placeholder.
    ASSERT_TRUE(Until([&] { return HeardRpcs("SendJoinRoom") == 1 && HeardRpcs("SendNullAvatar") == 1; }));
    ASSERT_TRUE(other().Rpc("SendNullAvatar", rooms::RpcTarget::others));
    Step(2);
    EXPECT_EQ(search().enemyAvatar->sprite, "IconAvatarNull");

    // 3, 2, 1, 0 a second apart; nothing starts before 0.
    ui::Text* count = search().numLoading.Get();
    ASSERT_TRUE(count->gameObject()->activeSelf());
    EXPECT_EQ(count->text(), "3");
    Seconds(1.05f);
    EXPECT_EQ(count->text(), "2");
    Seconds(1.0f);
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(HeardRpcs("SendSyncServer"), 0);
    PeerAnswersSyncServer();
    EXPECT_EQ(count->text(), "0");
    ASSERT_EQ(heard().instantiated.size(), 1u);
    EXPECT_EQ(heard().instantiated[0].prefab, "PreSyncServer");
    EXPECT_FALSE(Modules::run.startViewOnline) << "the start waits for the master's signal";

    // The master answers the opponent's object with the start, to everyone; the run starts here.
    ASSERT_TRUE(Until([&] { return HeardRpcs("SendStartGame") == 1; }));
    ASSERT_TRUE(Until([] { return Modules::run.startViewOnline; }));
    EXPECT_FALSE(page->findOpponentsBox->activeSelf());
    ASSERT_TRUE(Until([] { return Modules::run.statusGame == StatusGame::play; }, 5));
    EXPECT_EQ(Count("PreSyncServer(Clone)"), 1);
    EXPECT_EQ(Count("PreSyncClient(Clone)"), 1);
    EXPECT_EQ(manager->handshake().step(), RaceHandshake::Step::started);
    EXPECT_EQ(RaceStats::counters.messagesRefused, 0);
}

TEST_F(RaceRoomTest, TheJoiningPlayerStartsOnlyOnTheMastersStartEvenWhenItsOwnCountdownEndedFirst) {
    MeetAsJoiner();
    Seconds(4.0f);  // the game's countdown is over; only the master acts at its end
    EXPECT_FALSE(Modules::run.startViewOnline);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    ASSERT_NE(other().Instantiate("PreSyncServer"), 0u);
    ASSERT_TRUE(other().Rpc("SendSyncServer", rooms::RpcTarget::others));
    ASSERT_TRUE(Until([&] { return HeardRpcs("SendSyncClient") == 1; }));
    EXPECT_EQ(Count("PreSyncServer(Clone)"), 1) << "bound as the reading side";
    EXPECT_EQ(Count("PreSyncClient(Clone)"), 1) << "its own, writing";
    EXPECT_FALSE(Modules::run.startViewOnline);
    ASSERT_TRUE(other().Rpc("SendStartGame", rooms::RpcTarget::all));
    ASSERT_TRUE(Until([] { return Modules::run.startViewOnline; }));
}

TEST_F(RaceRoomTest, LivePicturesGoBothWaysAndOnlyA60x80JpegWithinTheCapIsShownInOneTexture) {
    RaceAsMaster();
    // The game's own view: a decodable 60 x 80 JPEG about ten times a second.
    const std::size_t before = heard().frames.size();
    Seconds(1.0f);
    const std::size_t sent = heard().frames.size() - before;
    EXPECT_GE(sent, 8u);
    EXPECT_LE(sent, 11u);
    for (const auto& frame : heard().frames) {
        auto decoded = DecodeLiveFrame(frame);
        EXPECT_TRUE(decoded.Ok()) << decoded.Error();
    }

    // The race panel shows the opponent from the start, waiting for its first picture.
    EXPECT_TRUE(page->panelViewEnemy->activeSelf());
    EXPECT_EQ(panel().textNameEnemy->text(), "Bo");
    EXPECT_TRUE(panel().imageLoading->activeSelf());
    // The opponent's: a good frame is shown in the race panel's picture.
    ui::Image* live = manager->imageShowLive.Get();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(other().SendFrame(Jpeg(60, 80, 40)));
    Step(2);
    EXPECT_FALSE(panel().imageLoading->activeSelf());
    ASSERT_NE(live->texture, nullptr);
    const TextureHandle shown = live->texture;
    const std::uint32_t version = shown->version();
    EXPECT_EQ(shown->width(), 60);
    EXPECT_EQ(shown->height(), 80);
    // Frames that are not a live picture change nothing.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"larger", Jpeg(100, 100)},
        {"smaller", Jpeg(30, 40)},
        {"not a JPEG", std::vector<std::uint8_t>(900, 0x42)},
        {"past the cap", PaddedJpeg(kLiveFrameMaxBytes + 1)},
    };
    ASSERT_TRUE(DecodeJpeg(PaddedJpeg(kLiveFrameMaxBytes + 1)).Ok()) << "a picture, only too big";
    for (const auto& frame : bad) {
        SCOPED_TRACE(frame.what);
        ASSERT_TRUE(other().SendFrame(frame.bytes));
        Step(2);
        EXPECT_EQ(live->texture, shown);
        EXPECT_EQ(shown->version(), version) << "the last good frame stays";
    }
    EXPECT_EQ(RaceStats::counters.framesRefused, 4);
    // The next good frame lands in the same texture: one picture updated in place.
    ASSERT_TRUE(other().SendFrame(Jpeg(60, 80, 200)));
    Step(2);
    EXPECT_EQ(live->texture, shown);
    EXPECT_GT(shown->version(), version);
    EXPECT_EQ(RaceStats::counters.framesShown, 2);
}

TEST_F(RaceRoomTest, TheOtherGoingMidRaceIsAWinSavedAtOnceAndTheRunIsBankedBeforeOk) {
    const struct {
        const char* how;
        std::function<void(rooms::IRoomClient&)> go;
    } ways[] = {
        {"leaves the room", [](rooms::IRoomClient& c) { c.LeaveRoom(); }},
        {"loses its connection", [](rooms::IRoomClient& c) { c.Disconnect(); }},
    };
    int wins = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        RaceAsMaster();
        Modules::run.coinPlayer = 40;
        const int coins = Modules::profile.totalCoin;
        way.go(other());
        ASSERT_TRUE(Until([&] { return panel().statusRun; }, 2));
        EXPECT_TRUE(panel().mesWin);
        ++wins;
        EXPECT_EQ(Modules::race.winNow, wins);
        EXPECT_EQ(SavedRaceCounters(), std::to_string(wins) + ";0;0") << "kept until a post carries it";
        // The win animation ends in the result screen: the run stops, the coins are banked at once.
        ASSERT_TRUE(Until([&] { return page->resultOnlineBox->activeSelf(); }, 3));
        EXPECT_EQ(Modules::run.statusGame, StatusGame::stop);
        EXPECT_FALSE(Modules::run.startViewOnline);
        // The hero may take a coin or two on the way to the result: the run's count as it stopped is paid.
        const int banked = Modules::run.coinPlayer;
        EXPECT_GE(banked, 40);
        EXPECT_EQ(Modules::profile.totalCoin, coins + banked);
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(coins + banked)) << "before OK";
        ASSERT_TRUE(
            world->Find("Canvas/Dialogs/ResultOnlineBox/ButtonOk")->GetComponent<ui::Button>()->Click());
        Seconds(0.5f);
        EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
        EXPECT_EQ(Modules::profile.totalCoin, coins + banked) << "OK pays nothing twice";
        // Ready for the next race.
        if (other().IsConnected()) other().LeaveRoom();
        Until([&] { return !other().InRoom() && !local().InRoom(); });
        other().Disconnect();
        Step(2);
        peer = std::make_unique<rooms::testing::TestPlayer>(hub->MakeClient());
    }
}

TEST_F(RaceRoomTest, ACrashMidRaceLosesAtOnceAndTheOtherHearsTheLeaveWithoutASaveMe) {
    RaceAsMaster();
    HeroController* hero = Modules::scene.mainCharacter->GetComponent<HeroController>();
    ASSERT_NE(hero, nullptr);
    hero->ColliderWithBarrier(TypeFalling::policeCatch);  // the kind with the longest save-me delay
    EXPECT_TRUE(panel().statusRun) << "the loss is given at the crash";
    EXPECT_FALSE(panel().mesWin);
    ASSERT_TRUE(Until([&] { return heard().Saw("player left Anna"); }, 0.5f)) << "within a few frames";
    EXPECT_EQ(SavedRaceCounters(), "0;1;0");
    ASSERT_TRUE(Until([&] { return page->resultOnlineBox->activeSelf(); }, 3));
    Seconds(3.0f);
    EXPECT_FALSE(page->mesSaveMeBox->activeSelf()) << "no save-me in a race";
    EXPECT_EQ(Modules::race.loseNow, 1);
    EXPECT_EQ(Modules::race.winNow, 0);
}

TEST_F(RaceRoomTest, LosingTheConnectionAbandonsTheRaceWithNoResultAndTheRunGoesOn) {
    RaceAsMaster();
    // Only the opponent speaks to the service: the game goes quiet and is dropped as idle.
    for (int i = 0; i < 40 && local().IsConnected(); ++i) {
        other().Poll();
        hub->AdvanceTime(std::chrono::seconds(1));
    }
    Step(2);
    EXPECT_FALSE(local().IsConnected());
    EXPECT_EQ(Modules::race.failNow, 1);
    EXPECT_EQ(SavedRaceCounters(), "0;0;1");
    EXPECT_EQ(Modules::race.winNow + Modules::race.loseNow, 0) << "abandoned: no win and no loss";
    EXPECT_FALSE(Modules::run.startViewOnline);
    EXPECT_FALSE(page->panelViewEnemy->activeSelf());
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play) << "the run goes on as an ordinary run";
    EXPECT_TRUE(heard().Saw("player left Anna")) << "the other side hears the player go (and wins there)";
}

TEST_F(RaceRoomTest, TheOtherLeavingDuringTheCountdownStopsItAndNothingStarts) {
    MeetAsMaster();
    Seconds(1.5f);
    ASSERT_TRUE(other().LeaveRoom());
    ASSERT_TRUE(Until([&] { return !local().InRoom(); }, 2)) << "the master leaves too";
    EXPECT_FALSE(page->findOpponentsBox->activeSelf());
    Seconds(4.0f);
    EXPECT_EQ(manager->handshake().step(), RaceHandshake::Step::none);
    EXPECT_EQ(Count("PreSyncServer(Clone)"), 0) << "StartGame never ran";
    EXPECT_FALSE(search().IsInvoking());
}

TEST_F(RaceRoomTest, OpeningTheDialogAgainRunsOneCountdownAndOneStart) {
    OpenSearch();
    search().CallStart();  // as a second opening would
    search().CallStart();
    ASSERT_TRUE(Until([&] { return local().InRoom(); }));
    PeerToLobby();
    ASSERT_TRUE(other().JoinRandomOrCreate(2));
    ui::Text* count = search().numLoading.Get();
    ASSERT_TRUE(Until([&] { return count->gameObject()->activeSelf(); }, 3));
    Seconds(1.2f);
    EXPECT_EQ(count->text(), "2") << "one step a second, not two";
    Seconds(3.0f);
    EXPECT_EQ(HeardRpcs("SendSyncServer"), 1);
}

TEST_F(RaceRoomTest, ClosingTheDialogLeavesTheRoomAndAClosedSearchLeavesARoomMadeLater) {
    OpenSearch();
    search().ButtonCloseBox();  // closed while the room is being made
    ASSERT_TRUE(Until([&] { return local().InLobby(); }, 3));
    Seconds(2.0f);
    EXPECT_FALSE(local().InRoom());
    EXPECT_FALSE(search().IsInvoking());
}

TEST_F(RaceRoomTest, WithNoServiceTheSearchStaysOpenAndKeepsTrying) {
    manager->UseClient(MakeOfflineMultiplayerClient());
    OpenSearch();
    Seconds(2.5f);
    EXPECT_TRUE(page->findOpponentsBox->activeSelf()) << "still searching";
    EXPECT_TRUE(search().iconLoading->activeSelf());
    EXPECT_TRUE(search().IsInvoking(&MessageFindOpponent::CheckRooms));
    search().ButtonCloseBox();
    EXPECT_FALSE(search().IsInvoking());
}

TEST_F(RaceRoomTest, AThirdWinPaysItsMilestoneAndSavesItAsPaidInTheSameCommit) {
    Modules::profile.totalWin = 2;
    Modules::profile.bonusWin = 0;
    RaceAsMaster();
    const int coins = Modules::profile.totalCoin;
    other().LeaveRoom();
    ASSERT_TRUE(Until([&] { return panel().statusRun; }, 2));
    EXPECT_EQ(panel().bonusCoins, 1000);
    EXPECT_EQ(panel().stringTitle, "WIN 3 TIMES");
    EXPECT_EQ(Modules::profile.bonusWin, 0) << "not marked paid before it is paid";
    const std::uint64_t commits = SaveLoadData::CommitCount();
    ASSERT_TRUE(Until([&] { return page->resultOnlineBox->activeSelf(); }, 3));
    EXPECT_EQ(SaveLoadData::CommitCount(), commits + 1) << "milestone, its coins and the run: one commit";
    EXPECT_EQ(Modules::profile.bonusWin, 1);
    EXPECT_EQ(Modules::profile.totalWin, 3);
    EXPECT_EQ(Modules::profile.totalCoin, coins + 1000 + Modules::run.coinPlayer);
    EXPECT_EQ(SaveLoadData::LoadData("SaveBonusWinFirst", true), "1;1;3");
}

}  // namespace
}  // namespace qr::testing
