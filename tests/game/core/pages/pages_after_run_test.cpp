// The pages after a run in the real main scene: the new-best page (its count, the character walking in,
// the tap that goes on), the results page (the run's score and coins, the double-coins video paid once and
// saved, the lists waiting for the score server, the pause advert on every opening) and the way back.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/log.h"
#include "game/core/page_achievement.h"
#include "game/core/page_high_score.h"
#include "game/host/host_settings.h"
#include "game/state/pages.h"
#include "game/state/run_end_service.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

// Drives the real main scene from the end of a run to the pages behind it, and reads what a player
// would see from the scene's texts and buttons. Each test first sets the saved best score and then
// calls EndRun, so the run's score against that best decides whether the new-best page or the
// results page opens. The video's length comes from host settings that outlive a single test, so
// the fixture shortens it beforehand and puts the old values back afterwards.
class PagesAfterRunTest : public testing::MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // The copy has to come before the change: Current() hands out the shared settings
        // themselves, and a one-second video would otherwise carry over into later tests.
        savedSettings = HostSettings::Current();
        HostSettings::Current().videoSeconds = 1;
    }
    void TearDown() override {
        HostSettings::Current() = savedSettings;
        MainSceneTest::TearDown();
    }
    // Overwrites whatever the two seconds of play collected, then calls the game-over handler
    // directly, so no save-me offer comes in between. Score and coins must be set before that
    // call, because it banks them at once.
    void EndRun(float score, int coins) {
        page->ClickPlayGame(false);
        Seconds(2);
        Modules::run.statusGame = StatusGame::over;
        Modules::run.scorePlayer = score;
        Modules::run.coinPlayer = coins;
        Modules::Service<IRunEnd>().HandleGameOver();
        Step();
    }
    HostSettings savedSettings;
};

TEST_F(PagesAfterRunTest, ANewBestCountsUpWhileTheCharacterWalksInThenTheResults) {
    Modules::profile.totalScore = 100;
    EndRun(4321, 25);
    ASSERT_TRUE(Modules::scene.containHighScore->activeSelf());
    EXPECT_EQ(TextAt("ContainHighScore/Canvas/TextTitleHighScore"), "NEW HIGH SCORE");
    EXPECT_EQ(TextAt("ContainHighScore/Canvas/TextTapToContinue"), "Tap to continue");
    auto* high = dynamic_cast<PageHighScore*>(PageIn(Modules::scene.containHighScore));
    ASSERT_NE(high, nullptr);
    GameObject* hero = high->myHero.Get();
    ASSERT_NE(hero, nullptr);
    const Vec3 start = hero->transform()->localPosition();
    // EndRun has already stepped a frame with the page open, so the hero may have left its
    // starting point; the bound allows one and a half frames of walking.
    EXPECT_LT(Vec3::Distance(start, high->pointBeginHero), high->speedMove * kFrame * 1.5f)
        << "it starts aside";
    Seconds(0.5f);
    const float walked = Vec3::Distance(hero->transform()->localPosition(), start);
    EXPECT_NEAR(walked, high->speedMove * 0.5f, 0.1f) << "it walks at its speed";
    Seconds(3);
    EXPECT_EQ(TextAt("ContainHighScore/Canvas/TextHighScore"), "4321") << "counted up to the new best";
    EXPECT_LT(Vec3::Distance(hero->transform()->localPosition(), high->pointShowHero), 1e-3f)
        << "in its place";

    // The capture must exist before the tap, as the results page opens and asks for its advert
    // within the tap itself.
    LogCapture log;
    ASSERT_TRUE(Press("ContainHighScore/Canvas/ButtonTapToContinue"));
    EXPECT_FALSE(Modules::scene.containHighScore->activeSelf());
    ASSERT_TRUE(Modules::scene.containAchievement->activeSelf());
    EXPECT_TRUE(log.Contains("暂停插屏")) << "the results page asks for its pause advert";
    Seconds(1);
    EXPECT_EQ(TextAt("ContainAchievement/Canvas/ScoreCard/TextHighScore"), "4321") << "the run's score";
    EXPECT_EQ(TextAt("ContainAchievement/Canvas/ScoreCard/TextHighCoin"), "25") << "and coins";
    EXPECT_EQ(TextAt("ContainAchievement/Canvas/BestCard/FBScore"), "4321");
    EXPECT_TRUE(Shown("ContainAchievement/Canvas/Lists/ParentListCountry/PanelLoading"))
        << "the lists wait for the score server";
}

TEST_F(PagesAfterRunTest, DoubleCoinsPaysTheRunsCoinsOnceForAWatchedVideoAndSavesThem) {
    // A best of 100000 is out of reach for a score of 50, so the results open without the new-best
    // page.
    Modules::profile.totalScore = 100000;
    Modules::profile.totalCoin = 1000;
    EndRun(50, 40);
    ASSERT_TRUE(Modules::scene.containAchievement->activeSelf());
    EXPECT_EQ(Modules::profile.totalCoin, 1040) << "the run's coins are banked";
    ASSERT_TRUE(Press("ContainAchievement/Canvas/ButtonDoubleCoin"));
    Seconds(2.5f);
    // 1000 owned + 40 banked + 40 for the video = 1080, while the card shows the run's share, 40 +
    // 40 = 80.
    EXPECT_EQ(Modules::profile.totalCoin, 1080);
    EXPECT_EQ(TextAt("ContainAchievement/Canvas/ScoreCard/TextHighCoin"), "80");
    EXPECT_EQ(TextAt("ContainAchievement/Canvas/Coins/Value"), "1080");
    EXPECT_FALSE(Press("ContainAchievement/Canvas/ButtonDoubleCoin")) << "the offer is taken";
    EXPECT_EQ(Reopened("SaveCoin"), "1080") << "saved like every other coin";

    // From the menu the page shows the best and the total, and offers nothing.
    ASSERT_TRUE(Press("ContainAchievement/Canvas/ButtonHome"));
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    page->ButtonRankingClick();
    Seconds(1);
    // The same text that held the run's 80 coins now holds the total, since no run stands behind
    // the page.
    EXPECT_EQ(TextAt("ContainAchievement/Canvas/ScoreCard/TextHighCoin"), "1080");
    EXPECT_FALSE(Press("ContainAchievement/Canvas/ButtonDoubleCoin"));
}

TEST_F(PagesAfterRunTest, AVideoClosedEarlyPaysNoDoubleCoinsAndTheOfferStays) {
    // Replaces the fixture's one second, so that closing after one second is early.
    HostSettings::Current().videoSeconds = 3;
    Modules::profile.totalScore = 100000;
    EndRun(50, 40);
    // Read after EndRun, so the run's 40 coins are already in it and just a video payment could
    // change it.
    const int banked = Modules::profile.totalCoin;
    ASSERT_TRUE(Press("ContainAchievement/Canvas/ButtonDoubleCoin"));
    Seconds(1);
    ASSERT_TRUE(Press("Canvas/Dialogs/VideoCard/Panel/ButtonClose"));
    // Longer than the whole video, so a reward that still ran on after the close would show.
    Seconds(4);
    EXPECT_EQ(Modules::profile.totalCoin, banked);
    EXPECT_TRUE(Press("ContainAchievement/Canvas/ButtonDoubleCoin")) << "still on offer";
}

TEST_F(PagesAfterRunTest, PlayFromTheResultsStartsTheNextRun) {
    Modules::profile.totalScore = 100000;
    EndRun(50, 0);
    ASSERT_TRUE(Press("ContainAchievement/Canvas/ButtonPlay"));
    EXPECT_TRUE(Modules::scene.containMainGame->activeSelf());
    Seconds(2);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_EQ(Modules::run.coinPlayer, 0) << "a new run";
}

}  // namespace
}  // namespace qr
