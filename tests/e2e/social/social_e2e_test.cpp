// The social side of the whole game against the real score server (the code the game embeds), on
// loopback. The player logs in from the profile box with a portrait the game renders, is paid the
// first-login bonus, and invites a friend; the friend (another device, here a plain client of the server)
// makes a profile, accepts, and invites back, and the player accepts that code from the friends box. The
// friends box then lists both, the player's invitation pays its coins, and with rivals among friends the
// next run's rival panel shows the friend after the player's own score is passed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/base64.h"
#include "engine/io/image.h"
#include "engine/io/kv_store.h"
#include "engine/io/web_client.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/message_friends.h"
#include "game/core/message_profile.h"
#include "game/core/page_main_game.h"
#include "game/core/social_menu.h"
#include "game/platform/device_info_fake.h"
#include "game/services/friends_list.h"
#include "game/services/load_list_enemy.h"
#include "game/services/social_controller.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"
#include "server/scores/score_server.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using namespace std::chrono_literals;

// Another player's game, reduced to its requests.
class OtherDevice {
  public:
    OtherDevice(std::string base, std::string idUser) : base_(std::move(base)), idUser_(std::move(idUser)) {}

    std::string Send(const std::string& path, WebForm form) {
        form.Add("idUser", idUser_);
        if (!key_.empty()) form.Add("key", key_);
        WebRequestPtr request = client_.Post(base_ + path, form);
        EXPECT_TRUE(client_.PollUntilDone(*request, 10s));
        EXPECT_EQ(request->Status(), 200) << path;
        return request->Text();
    }
    std::string LogIn(const std::string& name) {
        Image face;
        face.width = face.height = 128;
        face.channels = 3;
        face.pixels.assign(128 * 128 * 3, 0);
        for (std::size_t i = 0; i < face.pixels.size(); i += 3)
            face.pixels[i] = 230;
        WebForm form;
        form.Add("name", name).Add("picture", EncodeBase64(EncodePng(face).Value()));
        const std::string reply = Send("SocialLogin.php", form);
        key_ = reply.substr(reply.rfind(';') + 1);
        publicId_ = reply.substr(0, reply.find(';'));
        return reply;
    }
    std::string PostScore(int score) {
        WebForm form;
        form.Add("table", "useZephtrack").Add("name", "Bao").Add("avatar", base_ + publicId_ + "/picture");
        form.Add("score", score).Add("country", "CN").Add("win", 0).Add("lose", 0).Add("fail", 0);
        return Send("PostScoreQR.php", form);
    }
    const std::string& publicId() const { return publicId_; }

  private:
    std::string base_, idUser_, key_, publicId_;
    WebClient client_;
};

class SocialEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        AudioSystem::SetBackendChoice(AudioBackendChoice::null);
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;
        server::ServerSettings settings;
        settings.listen.host = "127.0.0.1";
        settings.listen.threads = 2;
        settings.database = (dir / "scores.db").string();
        auto started = server::ScoreServer::Start(std::move(settings));
        ASSERT_TRUE(started) << started.Error();
        scores = std::move(started.Value());
        base = scores->BaseUrl();

        // A player past the tutorial, with a low best score, who takes rivals among friends.
        SaveLoadData::UseDeviceKey(device.device.id);
        Modules::profile.gameGuide = "NO";
        Modules::Save(Modules::profile.gameGuide);
        Modules::profile.totalScore = 10;
        Modules::Save(Modules::profile.totalScore);
        Modules::settings.countryEnemy = 0;
        Modules::Save(Modules::settings.countryEnemy);

        world = std::make_unique<World>(1);
        Modules::world = world.get();
        Modules::SetServerAddresses(base, base);
        RegisterGameScenes(*world);
        world->LoadSceneNow("Loading");
        ASSERT_TRUE(StepUntil([&] { return world->activeScene() == "MainGame" && Named("FriendsBox"); }, 60));
    }
    void TearDown() override {
        world.reset();
        Modules::world = nullptr;
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        if (scores) scores->Stop();
    }
    bool StepUntil(const std::function<bool()>& done, double gameSeconds) {
        const double until = world->time().timeAsDouble() + gameSeconds;
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!done()) {
            if (world->time().timeAsDouble() > until || std::chrono::steady_clock::now() > deadline)
                return false;
            world->Step(1.0f / 60.0f);
        }
        return true;
    }
    // The object of that name, shown or hidden.
    GameObject* Named(std::string_view name) const {
        for (const auto& object : world->objects())
            if (object && object->IsAlive() && object->name() == name) return object.get();
        return nullptr;
    }
    template <class T>
    T* On(const char* object) {
        GameObject* o = Named(object);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(GameObject* parent, const char* child) {
        return parent->transform()->FindDeep(child)->gameObject()->GetComponent<ui::Text>()->text();
    }

    qr::testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice device;
    std::unique_ptr<server::ScoreServer> scores;
    std::string base;
    std::unique_ptr<World> world;
};

TEST_F(SocialEndToEnd, LoginPostFriendsListAndRivalPanelWithTwoProfilesThatInvitedEachOther) {
    auto* menu = On<SocialMenu>("MainCamera");
    auto* social = On<SocialController>("MainCamera");
    auto* friends = On<MessageFriends>("FriendsBox");
    auto* profile = On<MessageProfile>("ProfileBox");
    ASSERT_TRUE(menu && social && friends && profile);
    const int coinsBefore = Modules::profile.totalCoin;

    // No profile yet: the friends box shows the way to the profile box.
    menu->ButtonFriendsClick();
    FriendsList* list = friends->friendsList.Get();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->panelLogin->activeSelf());
    friends->ButtonProfileClick();
    ASSERT_TRUE(StepUntil([&] { return profile->picture().width == 128; }, 5)) << "the hero's portrait";

    // Login: the name as typed and cleaned, the portrait; the bonus once; the player's data filled.
    profile->inputName->SetText("  Ann ; Lee ");
    profile->ButtonSaveClick();
    ASSERT_TRUE(StepUntil([&] { return social->lastLogin && social->lastLogin->IsDone(); }, 20));
    ASSERT_TRUE(social->lastLogin->Succeeded()) << social->lastLogin->reason;
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(Modules::social.fbName, "Ann Lee");
    EXPECT_EQ(Modules::social.fbID.size(), 16u);
    EXPECT_EQ(Modules::social.fbLinkAvatar, base + Modules::social.fbID + "/picture?g&width=128&height=128");
    EXPECT_FALSE(Modules::social.fbMyAvatar.empty());
    EXPECT_EQ(Modules::profile.totalCoin, coinsBefore + 10000);
    EXPECT_EQ(Modules::profile.bonusFacebook, "Yes");
    EXPECT_EQ(SaveLoadData::LoadData("SaveSocialKey", true), Modules::profile.socialKey);
    EXPECT_EQ(profile->textStatus->text(), Modules::GetText("socialSaved"));

    // The player invites; the friend makes a profile, accepts, and invites back; the player accepts.
    friends->ButtonInviteClick();
    ASSERT_TRUE(StepUntil([&] { return !social->invitationCode.empty(); }, 20));
    OtherDevice bao(base, "b0b0b0b0b0b0b0b0");
    bao.LogIn("Bao Tran");
    WebForm accept;
    accept.Add("code", social->invitationCode);
    EXPECT_EQ(bao.Send("SocialAccept.php", accept).substr(0, 16), Modules::social.fbID);
    const std::string baosCode = bao.Send("SocialInvite.php", WebForm{});
    ASSERT_EQ(bao.PostScore(5000), "Done");
    friends->inputCode->SetText(baosCode);
    friends->ButtonAcceptClick();
    ASSERT_TRUE(StepUntil([&] { return social->lastAcceptance && social->lastAcceptance->IsDone(); }, 20));
    ASSERT_TRUE(social->lastAcceptance->Succeeded()) << social->lastAcceptance->reason;
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(friends->textStatus->text(), Modules::GetText("socialNewFriend") + " Bao Tran");

    // The friends box again: both, best first, and the coins of the friend the invitation brought.
    friends->StartShowMessage();
    ASSERT_TRUE(StepUntil([&] { return list->RowCount() == 2 && !list->loading(); }, 20));
    EXPECT_EQ(TextOf(list->Row(0), "Name"), "Bao");
    EXPECT_EQ(TextOf(list->Row(0), "Score"), "5000");
    EXPECT_EQ(TextOf(list->Row(1), "Name"), "Ann");
    EXPECT_FALSE(list->panelLogin->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Modules::profile.invitesPaid == 1; }, 20));
    EXPECT_EQ(Modules::profile.totalCoin, coinsBefore + 10000 + 300);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 5000 - 300);
    friends->ButtonCloseClick();

    // Rivals among friends: the reset posts the best score to the score server and takes the friends'
    // scores; the run's panel shows the closest (the player's own 10), then the friend.
    PageMainGame* page = On<PageMainGame>("MainCamera");
    page->ResetGame();
    auto* rivals = On<LoadListEnemy>("MainCamera");
    ASSERT_TRUE(StepUntil([&] { return rivals->statusPost && Modules::social.fbNameEnemy.size() == 2; }, 30));
    EXPECT_EQ(Modules::social.fbNameEnemy, (std::vector<std::string>{"Bao", "Ann"}));
    EXPECT_EQ(Modules::social.fbAvatarEnemy[0], base + bao.publicId() + "/picture?g&width=128&height=128");
    ASSERT_EQ(scores->Store().FindPlayer(device.device.id).Value()->name, "Ann Lee")
        << "posted with the name";
    page->ClickPlayGame(true);
    GameObject* panel = page->panelHighScoreNow.Get();
    ASSERT_TRUE(StepUntil(
        [&] {
            return Modules::run.statusGame != StatusGame::menu && panel->activeSelf() &&
                   TextOf(panel, "TextHighScore") == "BAO";
        },
        30))
        << "the panel: " << TextOf(panel, "TextHighScore");
    EXPECT_FLOAT_EQ(Modules::run.totalScoreNow, 5000);
}

}  // namespace
}  // namespace qr
