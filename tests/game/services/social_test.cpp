// The social side without a server (the fake social service): the friends' scores reply and the JSON
// under it, the picture addresses, a login filling the player's data and paying its bonus once in one
// commit, the coins of accepted invitations within the day's limit, the friends list and the rivals made
// from friends, and the share: its text, its reward only when something was shared, and the invite rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/message_invite_fb.h"
#include "game/core/social_menu.h"
#include "game/services/friends_list.h"
#include "game/services/json_reader.h"
#include "game/services/load_list_enemy.h"
#include "game/services/profile_picture.h"
#include "game/services/social_controller.h"
#include "game/services/social_scores.h"
#include "game/services/social_share.h"
#include "tests/game/services/services_fixture.h"

namespace qr {
namespace {

// Four entries go in and the first and the last come out in the reply's order, so a bad entry
// costs only itself. The last one has a score of 0, which must count as a real score and not as a
// missing one.
TEST(SocialScores, TheRepliesEntriesInTheirOrder) {
    const auto entries = DeserializeScores(
        R"({"data":[{"score":2210,"user":{"id":"aa","name":"Bao Tran Le"}},)"
        R"({"score":1520,"user":{"name":"no id"}},{"score":1.5,"user":{"id":"bb","name":"half"}},)"
        R"({"score":0,"user":{"id":"cc","name":"Cy \"C\" \u00e9\ud83d\ude00"}}], "paging": {}})");
    ASSERT_EQ(entries.size(), 2u) << "an entry without an id, or with a fraction, is left out";
    EXPECT_EQ(entries[0].score, 2210);
    EXPECT_EQ(entries[0].userId, "aa");
    EXPECT_EQ(FirstNameOf(entries[0].userName), "Bao") << "a name of three words shows its first";
    EXPECT_EQ(entries[1].userName, "Cy \"C\" \xC3\xA9\xF0\x9F\x98\x80");
    // An unusable reply gives an empty list rather than an error, whether the text is empty, of
    // the wrong kind at the top or under "data", or cut short. A caller therefore cannot tell a
    // broken reply from one with no friends in it.
    for (const char* nothing :
         {"", "null", "{}", R"({"data":{}})", "{\"data\":[", "[1,2]", "{\"data\":[]} x"})
        EXPECT_TRUE(DeserializeScores(nothing).empty()) << nothing;
}

TEST(SocialScores, TheJsonReaderIsStrict) {
    std::string error;
    // In order: a comma before the closing brace, a leading zero, an unknown escape, half of a
    // surrogate pair, a missing colon, a literal cut short, an exponent without digits, a raw line
    // feed inside a string, and arrays nested many levels deep.
    for (const char* bad : {"{\"a\":1,}", "[01]", "\"\\x\"", "\"\\ud800\"", "{\"a\" 1}", "tru", "1e",
                            "\"a\nb\"", "[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]"}) {
        EXPECT_FALSE(ParseJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // Spaces around the document are allowed. A number keeps its source text, so "-12.5e3" comes
    // back unchanged and parsing itself rounds nothing.
    auto value = ParseJson(" {\"n\":-12.5e3, \"t\":true, \"z\":null, \"s\":\"\\/\\t\"} ", error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(value->Find("n")->text, "-12.5e3");
    EXPECT_TRUE(value->Find("t")->boolean);
    EXPECT_TRUE(value->Find("z")->Is(JsonValue::Kind::null));
    EXPECT_EQ(value->Find("s")->text, "/\t");
    EXPECT_FALSE(ParseJson(std::string(300 * 1024, ' '), error)) << "larger than the cap";
}

TEST(SocialScores, PictureAddresses) {
    // With no size and no type the address has no query at all. Otherwise the query starts with
    // "?g" and each value that is set adds its own part, so a width of 0 is left out instead of
    // being sent as "width=0".
    EXPECT_EQ(GetPictureURL("aa", 0, 0, ""), "/aa/picture");
    EXPECT_EQ(GetPictureURL("aa", 128, 128, ""), "/aa/picture?g&width=128&height=128");
    EXPECT_EQ(GetPictureURL("aa", 0, 64, "square"), "/aa/picture?g&height=64&type=square");
    // The server addresses are static and outlive a test. This is a plain TEST without the
    // fixture, so it has to reset them itself, here for a known start and at the end for the tests
    // that follow.
    Modules::RestoreInitialValues();
    EXPECT_EQ(ProfilePictureAddress("aa"), "Null") << "no server, no address";
    Modules::SetServerAddresses("http://127.0.0.1:9/", "http://127.0.0.1:9/");
    EXPECT_EQ(ProfilePictureAddress("aa"), "http://127.0.0.1:9/aa/picture?g&width=128&height=128");
    Modules::RestoreInitialValues();
}

TEST(ProfilePicture, SquaresFromTheMiddleAndCleansNames) {
    Image wide;
    wide.width = 300;
    wide.height = 100;
    wide.channels = 4;
    wide.pixels.assign(300 * 100 * 4, 0);
    // Only columns 100 to 199 are coloured, exactly what a centred square of a 300 by 100 image
    // keeps: (300 - 100) / 2 = 100. A cut further left or right would bring transparent black into
    // one of the two corners checked below.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) {
            // Rows are packed without padding at four bytes a pixel, so the pixel at x = 100, y =
            // 0 starts at byte 400.
            std::uint8_t* p = wide.pixels.data() + (y * 300 + x) * 4;
            p[0] = 200, p[1] = 10, p[2] = 10, p[3] = 255;  // the middle third is opaque red
        }
    auto square = SquarePicture(wide);
    ASSERT_TRUE(square);
    // The 100 by 100 cut is enlarged to 128 by 128, and the alpha channel is dropped.
    EXPECT_EQ(square->width, 128);
    EXPECT_EQ(square->height, 128);
    EXPECT_EQ(square->channels, 3);
    EXPECT_EQ(square->Pixel(0, 0)[0], 200) << "cut from the middle";
    EXPECT_EQ(square->Pixel(127, 127)[1], 10);
    // The squared picture is accepted and its 300 by 100 source with four channels is refused, so
    // a picture has to pass through SquarePicture before its bytes can be taken.
    EXPECT_TRUE(ProfilePictureBytes(square.Value()));
    EXPECT_FALSE(ProfilePictureBytes(wide));
    EXPECT_FALSE(LoadPictureFile("/nonexistent/face.png"));
    EXPECT_FALSE(LoadPictureFile("/etc/hostname")) << "not a picture";

    // Semicolons and line breaks separate words just as spaces do, a run of them shrinks to one
    // space, and both ends are trimmed. The result is cut at 20 letters (a to t below), and a name
    // made only of separators ends up empty.
    EXPECT_EQ(CleanProfileName("  Mia;\n  Rose  "), "Mia Rose");
    EXPECT_EQ(CleanProfileName("Đức\xFF"), "Đức") << "broken UTF-8 is dropped";
    EXPECT_EQ(CleanProfileName("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrst");
    EXPECT_EQ(CleanProfileName(" ;\t "), "");
}

class SocialControllerTest : public qr::testing::ServicesTest {
  protected:
    void SetUp() override {
        // The base set-up goes first, because it fills in the world pointer and the store before
        // the controller exists and the first frame runs.
        ServicesTest::SetUp();
        controller = world.CreateObject("Social")->AddComponent<SocialController>();
        world.Step(0.02f);
    }
    // What a restart after the process was killed would read.
    void Relaunch() {
        // The in-memory store stays open, so a value that was changed in Modules but not saved is
        // lost here, while a saved one comes back. The world pointer is set again because the
        // controller and the fake services go on living in that world.
        Modules::RestoreInitialValues();
        Modules::world = &world;
        Modules::LoadDataSave("No name");
    }
    SocialCallPtr LogIn(const std::string& name) {
        // The picture has the size and the three channels that ProfilePictureBytes accepts, so its
        // Value() can be taken below without a check.
        Image picture;
        picture.width = picture.height = 128;
        picture.channels = 3;
        picture.pixels.assign(128 * 128 * 3, 90);
        auto call = controller->FBlogin({name, ProfilePictureBytes(picture).Value()}, picture);
        // The call being done is not yet the controller having dealt with it. The extra frame
        // after the wait leaves room for that, so callers can look at the coins and the name as
        // soon as this returns.
        EXPECT_TRUE(StepUntil([&] { return call->IsDone(); }, 0.02f));
        world.Step(0.02f);
        return call;
    }
    // Counts the commits made while `act` runs as a difference of the running total, so those made
    // during set-up do not matter. A payment needs exactly one: a kill between two commits could
    // keep the coins without their marker, and the next log-in would pay again.
    std::uint64_t CommitsOf(const std::function<void()>& act) {
        const std::uint64_t before = SaveLoadData::CommitCount();
        act();
        return SaveLoadData::CommitCount() - before;
    }

    SocialController* controller = nullptr;
};

TEST_F(SocialControllerTest, TheFirstLoginPaysItsBonusOnceInOneCommitAndFillsThePlayersData) {
    Modules::profile.totalCoin = 250;
    services.social.identity = {"00000000000000aa", "Mia", "Null", 0};
    const std::uint64_t commits = CommitsOf([&] { EXPECT_TRUE(LogIn("Mia")->Succeeded()); });
    EXPECT_EQ(commits, 1u) << "the coins and their marker together";
    // The bonus is 10000 coins: 250 + 10000 = 10250.
    EXPECT_EQ(Modules::profile.totalCoin, 10250);
    EXPECT_EQ(Modules::profile.bonusFacebook, "Yes");
    EXPECT_EQ(Modules::social.fbName, "Mia");
    EXPECT_EQ(Modules::social.fbID, "00000000000000aa");

    // Killed now and started again: the bonus was kept and is not paid again.
    Relaunch();
    EXPECT_EQ(Modules::profile.totalCoin, 10250);
    EXPECT_EQ(Modules::profile.bonusFacebook, "Yes");
    // Zero commits is a stronger check than unchanged coins: once the marker is "Yes", a repeated
    // log-in writes nothing to the store.
    EXPECT_EQ(CommitsOf([&] { LogIn("Mia"); }), 0u);
    EXPECT_EQ(Modules::profile.totalCoin, 10250);

    // A login that fails changes nothing, and pays nothing.
    Relaunch();
    // The marker goes back to "No" in memory, so that the failed outcome is the one thing left
    // that can hold back the bonus.
    Modules::profile.bonusFacebook = "No";
    services.social.outcome = SocialOutcome::failed;
    EXPECT_FALSE(LogIn("Mia")->Succeeded());
    EXPECT_EQ(Modules::profile.bonusFacebook, "No");
    EXPECT_EQ(Modules::profile.totalCoin, 10250);
}

// The argument is the number of friends who have accepted so far, not the new ones; invitesPaid
// remembers how many of them were paid. With five accepted and three paid, the new day pays 2 *
// 300 = 600, which takes 900 to 1500.
TEST_F(SocialControllerTest, AcceptedInvitationsPayTheirCoinsWithinTodaysLimit) {
    Modules::profile.totalCoin = 0;
    Modules::profile.coinMaxInvite = 1000;  // 300 a friend: three today
    EXPECT_EQ(CommitsOf([] { EXPECT_EQ(SocialController::PayInvitationCoins(5), 900); }), 1u);
    EXPECT_EQ(Modules::profile.totalCoin, 900);
    // 1000 - 900 leaves 100, less than the 300 for one friend. No part of a reward is paid, so the
    // next call returns 0.
    EXPECT_EQ(Modules::profile.coinMaxInvite, 100);
    EXPECT_EQ(Modules::profile.invitesPaid, 3);
    EXPECT_EQ(SocialController::PayInvitationCoins(5), 0) << "the two others wait for another day";
    Modules::profile.coinMaxInvite = 5000;  // a new day
    EXPECT_EQ(SocialController::PayInvitationCoins(5), 600);
    EXPECT_EQ(SocialController::PayInvitationCoins(5), 0) << "each friend is paid once";
    EXPECT_EQ(Modules::profile.totalCoin, 1500);
}

TEST_F(SocialControllerTest, TheFriendsListAndTheRivalsComeFromTheFriendsScores) {
    services.social.loggedIn = true;
    services.social.identity = {"00000000000000aa", "Ann", "Null", 0};
    services.social.ownScore = 500;
    services.social.friends = {{"00000000000000bb", "Bao Tran Le", "Null", 0},
                               {"00000000000000cc", "Cy", "Null", 0}};
    services.social.scores = {900, 300};
    Modules::profile.totalScore = 500;

    // Cy's 300 is below the player's 500, so Cy is no rival. The player and the friend above
    // remain, lowest score first, in two lists where the same index means the same person.
    LoadListEnemy::SetFriendRivals(services.social.GetScores(30)->text);
    EXPECT_EQ(Modules::social.fbNameEnemy, (std::vector<std::string>{"Ann", "Bao"}));
    EXPECT_EQ(Modules::social.fbHighScore, (std::vector<float>{500, 900}));

    // The list a page hosts: one row per entry, the first word of each name, the places.
    world.RegisterPrefab("Block", [](GameObject& root) {
        GameObject* content = root.world().CreateObject("Content", root.transform());
        GameObject* item = root.world().CreateObject("Item", content->transform());
        for (const char* name : {"Name", "Score", "Index"})
            root.world().CreateObject(name, item->transform())->AddComponent<ui::Text>();
    });
    world.RegisterPrefab("Row", [](GameObject& root) {
        for (const char* name : {"Name", "Score", "Index"})
            root.world().CreateObject(name, root.transform())->AddComponent<ui::Text>();
    });
    auto* list = world.CreateObject("Friends")->AddComponent<FriendsList>();
    list->blockTemplate = "Block";
    list->rowTemplate = "Row";
    list->panelLogin = world.CreateObject("Login");
    list->StartLoad();
    ASSERT_TRUE(StepUntil([&] { return list->RowCount() == 3; }, 0.02f));
    auto text = [&](int row, const char* child) {
        return list->Row(row)->transform()->Find(child)->gameObject()->GetComponent<ui::Text>()->text();
    };
    EXPECT_EQ(text(1, "Name"), "Bao");
    // Bao is in row 1 although 900 is the highest score, so the rows are not sorted by score. Rows
    // count from 0 and places from 1, which is why row 2 shows "3".
    EXPECT_EQ(text(1, "Score"), "900");
    EXPECT_EQ(text(2, "Index"), "3");
    EXPECT_FALSE(list->panelLogin->activeSelf());

    services.social.loggedIn = false;
    list->ShowState();
    EXPECT_TRUE(list->panelLogin->activeSelf()) << "no profile: the way to the profile box";

    // A log-in made while the list shows (in the profile box over its host) loads the list at once.
    services.social.loggedIn = true;
    services.social.friends.push_back({"00000000000000dd", "Dee", "Null", 0});
    services.social.scores.push_back(100);
    // Neither StartLoad nor ShowState is called this time: the list has to notice the log-in by
    // itself as frames pass. Four rows are the player and three friends.
    ASSERT_TRUE(StepUntil([&] { return list->RowCount() == 4; }, 0.02f));
    EXPECT_FALSE(list->panelLogin->activeSelf());
}

TEST_F(SocialControllerTest, TheShareWritesTheWholeScoreAndRewardsOnlyWhatWasShared) {
    Modules::SetServerAddresses("http://127.0.0.1:9/", "http://127.0.0.1:9/");
    // The score is a float, and 12345678 is below 2^24, so it is held exactly. A wrong digit could
    // then come only from turning it into text.
    Modules::profile.totalScore = 12345678;
    services.texts.texts = {{"menuInforDetail", "Quillrun is a fun game."},
                            {"menuInforStart", "I scored"},
                            {"menuInforEnd", "points, what about you?"}};
    const ShareContent share = ShareOfBestScore();
    EXPECT_EQ(share.description, "Quillrun is a fun game. I scored 12345678 points, what about you?")
        << "the whole number, never 1.234568E+07";
    EXPECT_EQ(share.link, "http://127.0.0.1:9/Others/ChangeLink.php?index=0");
    EXPECT_EQ(share.picture, "http://127.0.0.1:9/Others/Icons/IconTumblewick.png");

    // Sharing unlocks hero "002". The list starts with "001" alone, so CheckReceivedFB can turn
    // true only through a reward given in this test.
    Modules::profile.listHeroUnlock = {"001"};
    services.share.works = false;  // nowhere to share to: nothing unlocked
    EXPECT_FALSE(ClickShareFB());
    EXPECT_FALSE(CheckReceivedFB());
    RewardShareFB(false);  // a share the player cancelled
    EXPECT_FALSE(CheckReceivedFB());

    services.share.works = true;
    EXPECT_TRUE(ClickShareFB());
    EXPECT_TRUE(CheckReceivedFB());
    ASSERT_EQ(services.share.copied.size(), 1u);
    // The copied text carries both the score and the link, while the page is opened with the link
    // alone.
    EXPECT_NE(services.share.copied[0].find("12345678"), std::string::npos);
    EXPECT_NE(services.share.copied[0].find(share.link), std::string::npos);
    EXPECT_EQ(services.share.opened, std::vector<std::string>{share.link});
    // Reading the store instead of the list in memory shows that ClickShareFB saved the unlock
    // itself, with the codes joined by ";".
    EXPECT_EQ(SaveLoadData::LoadData("SaveHeroUnlock", true), "001;002");
    EXPECT_TRUE(ClickShareFB());
    EXPECT_EQ(Modules::profile.listHeroUnlock.size(), 2u) << "unlocked once";
}

TEST_F(SocialControllerTest, TheMenuButtonsFollowTheirRules) {
    auto* menu = world.CreateObject("Menu")->AddComponent<SocialMenu>();
    menu->socialController = controller;
    GameObject* shareBox = world.CreateObject("ShareFBBox");
    GameObject* inviteBox = world.CreateObject("InviteFBBox");
    shareBox->SetActive(false);
    inviteBox->SetActive(false);
    inviteBox->AddComponent<MessageInviteFB>()->socialController = controller;
    menu->shareFBBox = shareBox;
    menu->inviteFBBox = inviteBox;
    services.social.loggedIn = true;

    Modules::profile.listHeroUnlock = {"001", "002"};
    menu->ButtonShareFacebook();
    EXPECT_FALSE(shareBox->activeSelf()) << "the reward is won: the share goes at once";
    EXPECT_EQ(services.share.copied.size(), 1u);
    Modules::profile.listHeroUnlock = {"001"};
    menu->ButtonShareFacebook();
    EXPECT_TRUE(shareBox->activeSelf());

    Modules::profile.coinMaxInvite = 0;
    menu->ButtonInviteFacebook();
    EXPECT_FALSE(inviteBox->activeSelf()) << "no coins left today: the invitation goes without the dialog";
    world.Step(0.02f);
    EXPECT_EQ(services.social.invitations, 1);
    EXPECT_EQ(controller->invitationCode, "7K4M-9P2X");
    // The two copies are the direct share at the start and this invitation. Showing the share
    // dialog in between copied nothing, or there would be three.
    ASSERT_EQ(services.share.copied.size(), 2u);
    EXPECT_NE(services.share.copied[1].find("7K4M-9P2X"), std::string::npos);
    // 300 is exactly the pay for one friend, enough to bring the dialog back.
    Modules::profile.coinMaxInvite = 300;
    menu->ButtonInviteFacebook();
    EXPECT_TRUE(inviteBox->activeSelf());
    inviteBox->GetComponent<MessageInviteFB>()->ButtonInviteClick();
    world.Step(0.02f);
    // The dialog's button sends the invitation, not the opening of the dialog; if both did, the
    // count would be 3.
    EXPECT_EQ(services.social.invitations, 2);
}

}  // namespace
}  // namespace qr
