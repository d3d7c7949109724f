// What the game takes from the other device, in the real main scene against a scripted opponent: the race
// messages only from the player each may come from, each step of the start once and in order, a kick only
// before the start, a start only in the menu, and only the two live-picture objects.
#include "tests/scenes/race/race_fixture.h"

#include "engine/ui/ui_system.h"

namespace qr::testing {
namespace {

// A service that passes every call on, as one that did not check the sender would: what the game does with
// a message is then the game's own check.
class RaceMessagesTest : public RaceFixture {
  protected:
    rooms::RoomServiceSettings HubSettings() const override {
        rooms::RoomServiceSettings settings;
        settings.masterOnlyRpcs.clear();
        return settings;
    }
};

TEST_F(RaceMessagesTest, AsTheMasterTheJoiningPlayerCannotKickStartOrRepeatItsSteps) {
    MeetAsMaster();
    const int refusedBefore = RaceStats::counters.messagesRefused;
    // Calls only the master may make, from the other player (a service that does not check the sender).
    ASSERT_TRUE(other().Rpc("SendKickPlayer", rooms::RpcTarget::others, {std::string("Anna")}));
    ASSERT_TRUE(other().Rpc("AskJoinRoom", rooms::RpcTarget::master, {std::string("Mallory")}));
    ASSERT_TRUE(other().Rpc("SendSyncClient", rooms::RpcTarget::master));  // before SendSyncServer
    Step(3);
    EXPECT_TRUE(local().InRoom()) << "a kick from the joining player is not taken";
    EXPECT_EQ(Modules::race.listNamePlayer, (std::vector<std::string>{"Anna", "Bo"}))
        << "asked once; and the name is the service's";
    EXPECT_EQ(HeardRpcs("SendStartGame"), 0);
    EXPECT_EQ(RaceStats::counters.messagesRefused, refusedBefore + 3);

    PeerAnswersSyncServer();
    ASSERT_TRUE(Until([] { return Modules::run.startViewOnline; }));
    // Repeats after the start make nothing new.
    ASSERT_NE(other().Instantiate("PreSyncClient"), 0u);
    ASSERT_TRUE(other().Rpc("SendSyncClient", rooms::RpcTarget::master));
    Step(3);
    EXPECT_EQ(HeardRpcs("SendStartGame"), 1);
    EXPECT_EQ(Count("PreSyncClient(Clone)"), 1) << "one live-picture object of the other player";
}

TEST_F(RaceMessagesTest, AsTheJoiningPlayerEachStepIsTakenOnceAndAStartMidRunIsNot) {
    MeetAsJoiner();
    ASSERT_NE(other().Instantiate("PreSyncServer"), 0u);
    ASSERT_NE(other().Instantiate("Anything"), 0u);  // not a race object: not made here
    ASSERT_TRUE(other().Rpc("SendSyncServer", rooms::RpcTarget::others));
    ASSERT_TRUE(other().Rpc("SendSyncServer", rooms::RpcTarget::others));
    Step(3);
    EXPECT_EQ(HeardRpcs("SendSyncClient"), 1);
    EXPECT_EQ(Count("PreSyncClient(Clone)"), 1) << "the repeat made no second object";
    EXPECT_EQ(Count("PreSyncServer(Clone)"), 1);
    EXPECT_EQ(Count("Anything(Clone)"), 0);

    ASSERT_TRUE(other().Rpc("SendStartGame", rooms::RpcTarget::all));
    ASSERT_TRUE(Until([] { return Modules::run.statusGame == StatusGame::play; }, 5));
    const float score = Modules::run.scorePlayer;
    // A second start would run the start of a run again over this one; a kick after the start is no kick.
    ASSERT_TRUE(other().Rpc("SendStartGame", rooms::RpcTarget::all));
    ASSERT_TRUE(other().Rpc("SendKickPlayer", rooms::RpcTarget::others, {std::string("Anna")}));
    Seconds(1.0f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_GE(Modules::run.scorePlayer, score);
    EXPECT_TRUE(local().InRoom());
    EXPECT_TRUE(Modules::run.startViewOnline);
}

TEST_F(RaceMessagesTest, BeforeTheStartTheMastersKickWithTheGamesNameMakesItLeave) {
    MeetAsJoiner();
    ASSERT_TRUE(other().Rpc("SendKickPlayer", rooms::RpcTarget::others, {std::string("Someone")}));
    Step(3);
    EXPECT_TRUE(local().InRoom()) << "another name: not this player";
    ASSERT_TRUE(other().Rpc("SendKickPlayer", rooms::RpcTarget::others, {std::string("Anna")}));
    ASSERT_TRUE(Until([&] { return !local().InRoom(); }, 1));
    EXPECT_FALSE(page->findOpponentsBox->activeSelf());
}

TEST_F(RaceMessagesTest, AnAvatarIsShownOnlyWhenItIsASmallPicture) {
    MeetAsJoiner();
    ASSERT_TRUE(other().Rpc("SendSyncAvatar", rooms::RpcTarget::others, {rooms::Bytes(Jpeg(64, 64, 90))}));
    Step(3);
    EXPECT_EQ(Modules::social.fbEnemyAvatar, "RaceEnemyAvatar");
    EXPECT_EQ(search().enemyAvatar->sprite, "RaceEnemyAvatar");
    // A second avatar is not taken; a huge one would not be either.
    Modules::social.fbEnemyAvatar.clear();
    ASSERT_TRUE(other().Rpc("SendSyncAvatar", rooms::RpcTarget::others, {rooms::Bytes(Jpeg(512, 512))}));
    Step(3);
    EXPECT_TRUE(Modules::social.fbEnemyAvatar.empty());
}

TEST_F(RaceMessagesTest, ThePlayersOwnAvatarGoesToTheOtherAsASmallJpeg) {
    ui::SpriteAtlas& atlas = world->System<ui::UiSystem>().sprites();
    atlas.Register("MyFace", 64, 64, [](Vec2, float) { return Color(1, 0, 0, 1); });
    atlas.Pack(1024);  // as the first drawn frame packs it (nothing is drawn here)
    Modules::social.fbMyAvatar = "MyFace";
    MeetAsMaster();
    ASSERT_TRUE(Until([&] { return HeardRpcs("SendSyncAvatar") == 1; }));
    const rooms::Bytes* picture = nullptr;
    for (const auto& rpc : heard().rpcs)
        if (rpc.method == "SendSyncAvatar") picture = rooms::BytesAt(rpc.args, 0);
    ASSERT_NE(picture, nullptr);
    auto decoded = DecodeJpeg(*picture);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded.Value().width, 64);
    EXPECT_GT(decoded.Value().Pixel(32, 32)[0], 200) << "the picture itself";
    EXPECT_EQ(HeardRpcs("SendNullAvatar"), 0);
}

}  // namespace
}  // namespace qr::testing
