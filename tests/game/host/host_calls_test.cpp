// The desktop host in the real main scene: every call writes its line; quit asks the game's own dialog and
// ends the session only when confirmed; the privacy and service pages open in the browser at http or https
// addresses only; the pause advert is a house card that never blocks play and can be turned off; a
// rewarded video pays only when watched to the end; and the rate dialog, offered from the third launch.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/log.h"
#include "game/host/ad_controller.h"
#include "game/host/host_settings.h"
#include "game/host/house_card.h"
#include "game/platform/app_quit.h"
#include "game/platform/browser.h"
#include "game/state/host_calls.h"
#include "game/state/video_rewards.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

class HostCallsTest : public testing::MainSceneTest {
  protected:
    void BeforeScene() override {
        Browser::Use(&browser);
        savedSettings = HostSettings::Current();
    }
    void TearDown() override {
        HostSettings::Current() = savedSettings;
        Browser::Use(nullptr);
        MainSceneTest::TearDown();
    }
    IHostCalls& host() { return Modules::Service<IHostCalls>(); }
    RecordingBrowser browser;
    HostSettings savedSettings;
};

TEST_F(HostCallsTest, QuitAsksFirstAndEndsTheSessionOnlyWhenConfirmed) {
    LogCapture log;
    host().QuitM();
    EXPECT_TRUE(log.Contains("退出"));
    ASSERT_TRUE(Shown("Canvas/Dialogs/MesQuitGame"));
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesQuitGame/TextTitle"), "Quit the game?");
    EXPECT_FALSE(page->CheckNoMessageShow()) << "it counts as an open dialog";
    ASSERT_TRUE(Press("Canvas/Dialogs/MesQuitGame/ButtonCancel"));
    Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/Dialogs/MesQuitGame"));
    EXPECT_FALSE(world->System<AppQuit>().requested());

    // From the settings box, as the player reaches it.
    page->ButtonSettingClick();
    ASSERT_TRUE(Press("Canvas/Dialogs/MesSetting/ButtonQuitGame"));
    ASSERT_TRUE(Press("Canvas/Dialogs/MesQuitGame/ButtonQuit"));
    EXPECT_TRUE(world->System<AppQuit>().requested());
}

TEST_F(HostCallsTest, PrivacyAndServicePagesOpenTheirAddressesInTheBrowser) {
    HostSettings::Current().privacyPolicyAddress = "https://example.org/privacy";
    HostSettings::Current().customerServiceAddress = "http://example.org/help";
    LogCapture log;
    page->Yinsi();
    EXPECT_TRUE(log.Contains("隐私政策"));
    EXPECT_EQ(browser.lastAddress, "https://example.org/privacy");
    page->kefu();
    EXPECT_TRUE(log.Contains("联系客服或者更多精彩"));
    EXPECT_EQ(browser.lastAddress, "http://example.org/help");
    // Anything but a web address is refused.
    HostSettings::Current().privacyPolicyAddress = "file:///etc/passwd";
    page->Yinsi();
    EXPECT_EQ(browser.opened, 2);
}

TEST_F(HostCallsTest, ThePauseAdvertIsAHouseCardThatBlocksNothingAndCanBeTurnedOff) {
    page->ClickPlayGame(false);
    Seconds(2);
    LogCapture log;
    page->ButtonPauseGameClick();
    EXPECT_TRUE(log.Contains("暂停插屏"));
    ASSERT_TRUE(Shown("Canvas/Dialogs/HouseCard"));
    // The pause box's buttons still work beside it.
    ASSERT_TRUE(Press("Canvas/Dialogs/MesPauseGame/ButtonResume"));
    Seconds(4.5f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_FALSE(Shown("Canvas/Dialogs/HouseCard")) << "it closes by itself";

    HostSettings::Current().houseCards = false;
    host().ChaPing();
    EXPECT_TRUE(log.Contains("一个普通的插屏"));
    EXPECT_FALSE(Shown("Canvas/Dialogs/HouseCard"));
}

// The card is no dialog: the back key still goes to the pause box under it, whose countdown starts.
TEST_F(HostCallsTest, TheBackKeyPassesTheHouseCardToThePauseBox) {
    page->ClickPlayGame(false);
    Seconds(2);
    page->ButtonPauseGameClick();
    Step();
    ASSERT_TRUE(Shown("Canvas/Dialogs/HouseCard"));
    world->System<PointerInput>().BackKey();
    Step();
    EXPECT_TRUE(Shown("Canvas/Dialogs/MesCountTime"));
    EXPECT_TRUE(Shown("Canvas/Dialogs/HouseCard")) << "the card closes by itself";
}

// The card draws over the pause box but under every dialog that opens over it (later children draw over
// earlier ones): the settings box, the quit dialog and the video card cover it.
TEST_F(HostCallsTest, DialogsOpenedOverThePauseBoxCoverTheHouseCard) {
    auto* host = Find("AndroidObj")->GetComponent<ADController>();
    const auto index = [](const Ref<GameObject>& object) { return object->transform()->GetSiblingIndex(); };
    const int card = index(host->houseCard);
    EXPECT_GT(card, index(page->mesPauseGame));
    for (const Ref<GameObject>* over :
         {&page->mesSetting, &page->listLanguageBox, &host->quitBox, &host->videoCard})
        EXPECT_LT(card, index(*over)) << (*over)->name();
}

TEST_F(HostCallsTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    HostSettings::Current().videoSeconds = 2;
    Modules::profile.totalKey = 0;
    auto& videos = Modules::Service<IVideoRewards>();
    ASSERT_TRUE(videos.GameVideo("quillrun.video.key"));
    ASSERT_TRUE(Shown("Canvas/Dialogs/VideoCard"));
    Seconds(1);
    ASSERT_TRUE(Press("Canvas/Dialogs/VideoCard/Panel/ButtonClose"));
    Seconds(3);
    EXPECT_EQ(Modules::profile.totalKey, 0) << "closed before its end";
    EXPECT_FALSE(videos.VideoPending());

    ASSERT_TRUE(videos.GameVideo("quillrun.video.key"));
    Seconds(1.5f);
    EXPECT_EQ(Modules::profile.totalKey, 0);
    Seconds(1);
    EXPECT_EQ(Modules::profile.totalKey, 10) << "watched to the end";
    Seconds(2);
    EXPECT_FALSE(Shown("Canvas/Dialogs/VideoCard"));
    EXPECT_EQ(Reopened("SaveKey"), "10");
}

// A video asked for just as the last one's card closes: the card closes after the second as well.
TEST_F(HostCallsTest, VideosOneAfterTheOtherEachCloseTheirCard) {
    HostSettings::Current().videoSeconds = 1;
    auto& videos = Modules::Service<IVideoRewards>();
    for (float gap : {2.0f, 2.05f, 2.1f}) {
        SCOPED_TRACE(gap);
        ASSERT_TRUE(videos.GameVideo("quillrun.video.coin"));
        Seconds(gap);
        ASSERT_TRUE(videos.GameVideo("quillrun.video.coin"));
        Seconds(3);
        EXPECT_FALSE(Shown("Canvas/Dialogs/VideoCard"));
    }
}

// The free keys box: its video pays a key, once, and starts a new cooldown.
TEST_F(HostCallsTest, TheFreeKeysBoxPaysItsVideo) {
    HostSettings::Current().videoSeconds = 1;
    fake.device.now = {2025, 3, 1, 10, 0, 0};
    Modules::SaveNewDateTime("GetKey");
    fake.device.now.minute = 5;
    Modules::profile.totalKey = 0;
    page->ButtonKeyMenuClick();
    ASSERT_TRUE(Shown("Canvas/Dialogs/GetKeysBox"));
    ASSERT_TRUE(Press("Canvas/Dialogs/GetKeysBox/ButtonViewAds"));
    Seconds(2);
    EXPECT_EQ(Modules::profile.totalKey, 1);
    Press("Canvas/Dialogs/GetKeysBox/ButtonViewAds");
    Seconds(2);
    EXPECT_EQ(Modules::profile.totalKey, 1) << "the next one waits for its cooldown";
}

class RateTest : public HostCallsTest {
  protected:
    void BeforeScene() override {
        HostCallsTest::BeforeScene();
        HostSettings::Current().storeAddress = "https://example.org/review";
    }
    void Launches(int count) { Modules::profile.totalUseGame = count; }
};

TEST_F(RateTest, TheRateBoxComesFromTheThirdLaunchWithItsTextsAndNotAfterRating) {
    Launches(2);
    page->ResetGame();
    Seconds(1.5f);
    EXPECT_FALSE(Shown("Canvas/Dialogs/RateBox")) << "not before the third launch";

    Launches(3);
    page->ResetGame();
    page->CheckTapNow();  // asked twice: still one offer
    Seconds(1.2f);
    ASSERT_TRUE(Shown("Canvas/Dialogs/RateBox"));
    EXPECT_EQ(TextAt("Canvas/Dialogs/RateBox/TextTitle"), "REVIEW");
    EXPECT_EQ(TextAt("Canvas/Dialogs/RateBox/TextNote"), "<color=green>Rate</color> and review.");
    EXPECT_EQ(TextAt("Canvas/Dialogs/RateBox/ButtonRate/Text"), "RATE");
    ASSERT_TRUE(Press("Canvas/Dialogs/RateBox/ButtonClose"));
    Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/Dialogs/RateBox"));
    EXPECT_EQ(Modules::profile.clickRate, 0) << "closing is not rating";
    Seconds(5);
    EXPECT_FALSE(Shown("Canvas/Dialogs/RateBox")) << "once per return to the menu";

    page->ResetGame();
    Seconds(1.2f);
    ASSERT_TRUE(Shown("Canvas/Dialogs/RateBox")) << "back after a later run";
    ASSERT_TRUE(Press("Canvas/Dialogs/RateBox/ButtonRate"));
    EXPECT_EQ(browser.lastAddress, "https://example.org/review");
    EXPECT_EQ(Reopened("SaveRateGame"), "1");
    page->ResetGame();
    Seconds(1.5f);
    EXPECT_FALSE(Shown("Canvas/Dialogs/RateBox")) << "never again after rating";
}

}  // namespace
}  // namespace qr
