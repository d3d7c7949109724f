// Mystery boxes: the kinds of reward by the draw and their odds over many draws, the amounts and caps,
// the box page in the real main scene (boxes in a row, taps ignored while a box opens, the back key as a
// tap, the page after the last box), the first-run bonus given once, and the video rewards' payouts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/random.h"
#include "game/economy/mystery_box_rewards.h"
#include "game/economy/page_open_mystery_box.h"
#include "game/runner/get_free_item_box.h"
#include "game/state/pages.h"
#include "game/state/run_end_service.h"
#include "tests/support/fake_services.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

TEST(BoxRewards, TheDrawPicksTheKindAtTheTableEdges) {
    const struct {
        int r;
        BoxRewardKind kind;
    } cases[] = {{0, BoxRewardKind::coins},          {39, BoxRewardKind::coins},
                 {40, BoxRewardKind::keys},          {59, BoxRewardKind::keys},
                 {60, BoxRewardKind::hoverboards},   {74, BoxRewardKind::hoverboards},
                 {75, BoxRewardKind::headStarts},    {89, BoxRewardKind::headStarts},
                 {90, BoxRewardKind::scoreBoosters}, {99, BoxRewardKind::scoreBoosters}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxRewardKindOf(c.r), c.kind) << "r = " << c.r;
}

TEST(BoxRewards, CoinsAreRoundedToHundredsAndStocksHeldAtTheirLimits) {
    Modules::RestoreInitialValues();
    World world;
    fakes::FakeServices services(world);
    Modules::world = &world;
    const struct {
        int drawn;
        int paid;
    } coins[] = {{40, 100}, {150, 200}, {250, 200}, {351, 400}};
    for (const auto& c : coins) {
        Modules::profile.totalCoin = 0;
        const BoxReward reward = PayBoxReward(BoxRewardKind::coins, c.drawn);
        EXPECT_EQ(Modules::profile.totalCoin, c.paid) << c.drawn;
        EXPECT_EQ(BoxRewardTitle(reward, 0), std::to_string(c.paid) + " otherNameItemBonus[0]");
    }
    Modules::profile.totalScoreBooster = 7;
    const BoxReward capped = PayBoxReward(BoxRewardKind::scoreBoosters, 3);
    EXPECT_EQ(Modules::profile.totalScoreBooster, 7);
    EXPECT_EQ(capped.paid, 0);
    EXPECT_EQ(BoxRewardTitle(capped, 4), "3x otherNameItemBonus[4]") << "it still reads as drawn";
    Modules::profile.totalKey = 2;
    PayBoxReward(BoxRewardKind::keys, 2);
    EXPECT_EQ(Modules::profile.totalKey, 4) << "keys have no limit";
    Modules::world = nullptr;
    Modules::RestoreInitialValues();
}

// Over 100,000 boxes every kind comes up within one percentage point of its table chance, and every amount
// lies in its template's range.
TEST(BoxRewards, OddsOverAHundredThousandBoxesFollowTheTable) {
    Modules::RestoreInitialValues();
    World world(2024);
    Modules::world = &world;
    auto* box = world.CreateObject("Box")->AddComponent<PageOpenMysteryBox>();
    box->listItemBonus = {{"", {0, 0, {100, 1000}}},
                          {"", {1, 1, {1, 3}}},
                          {"", {2, 2, {1, 3}}},
                          {"", {3, 3, {1, 2}}},
                          {"", {4, 4, {1, 2}}}};
    constexpr int kDraws = 100000;
    std::array<int, kBoxRewardKinds> counts{};
    for (int i = 0; i < kDraws; ++i) {
        Modules::profile.totalSkis = Modules::profile.totalHeadStart = Modules::profile.totalScoreBooster = 0;
        const BoxReward reward = box->DrawAndPay();
        ++counts[static_cast<std::size_t>(reward.kind)];
        const Vec2 range = box->listItemBonus[static_cast<std::size_t>(reward.kind)].info.valueItem;
        ASSERT_GE(reward.amount, range.x);
        ASSERT_LE(reward.amount, range.y);
    }
    const double expected[kBoxRewardKinds] = {0.40, 0.20, 0.15, 0.15, 0.10};
    for (int kind = 0; kind < kBoxRewardKinds; ++kind)
        EXPECT_NEAR(static_cast<double>(counts[static_cast<std::size_t>(kind)]) / kDraws, expected[kind],
                    0.01)
            << "kind " << kind;
    Modules::world = nullptr;
    Modules::RestoreInitialValues();
}

class MysteryBoxPageTest : public testing::MainSceneTest {
  protected:
    PageOpenMysteryBox* Box() {
        return dynamic_cast<PageOpenMysteryBox*>(PageIn(Modules::scene.containOpenBox));
    }
    bool Tap() { return Press("ContainOpenBox/Canvas/ButtonTapScene"); }
    std::string Status() { return TextAt("ContainOpenBox/Canvas/TextStatus"); }
};

TEST_F(MysteryBoxPageTest, TwoBoxesOfARunOpenOneAfterTheOtherThenTheResults) {
    Modules::profile.totalScore = 1000;
    Modules::run.scorePlayer = 10;
    Modules::run.totalMysteryBox = 2;
    Modules::run.statusGame = StatusGame::over;
    Modules::Service<IRunEnd>().HandleGameOver();
    ASSERT_TRUE(Modules::scene.containOpenBox->activeSelf());
    EXPECT_EQ(TextAt("ContainOpenBox/Canvas/Boxes/Value"), "2");
    EXPECT_EQ(Status(), "Tap to open!");
    ASSERT_TRUE(Tap());
    Seconds(0.3f);
    Tap();  // inside the opening second: nothing
    Seconds(0.4f);
    ASSERT_TRUE(Box()->lastReward().has_value()) << "the reward shows half a second after the tap";
    EXPECT_EQ(Status(), "Tap to continue");
    EXPECT_EQ(Modules::run.totalMysteryBox, 1);
    Tap();  // still inside the second
    EXPECT_EQ(Status(), "Tap to continue");
    Seconds(0.4f);
    ASSERT_TRUE(Tap());
    EXPECT_EQ(Status(), "Tap to open!") << "the second box";
    EXPECT_FALSE(Box()->lastReward().has_value());

    // The back key does what a tap does.
    world->System<PointerInput>().BackKey();
    Step();
    Seconds(1.1f);
    EXPECT_EQ(Modules::run.totalMysteryBox, 0);
    ASSERT_TRUE(Tap());
    EXPECT_TRUE(Modules::scene.containAchievement->activeSelf()) << "then the results";
    EXPECT_FALSE(Modules::scene.containOpenBox->activeSelf());
}

// The first run that ends without a revival pays 5000 coins and the board "002" once.
TEST_F(MysteryBoxPageTest, TheFirstRunBonusIsGivenOnce) {
    Modules::profile.bonusFirst = 0;
    Modules::profile.totalCoin = 0;
    page->ClickPlayGame(false);
    Seconds(2);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Modules::run.statusGame = StatusGame::over;
        Modules::Service<IRunEnd>().OpenSaveMeBox();
        Step();
        ASSERT_TRUE(Press("Canvas/Dialogs/MesSaveMeBox/ButtonClose"));  // declined
        if (run == 0) {
            EXPECT_TRUE(page->bonusFirstBox->activeSelf());
            ASSERT_TRUE(Press("Canvas/Dialogs/BonusFirstBox/ButtonOk"));
        } else {
            EXPECT_FALSE(page->bonusFirstBox->activeSelf()) << "no second bonus";
        }
        EXPECT_EQ(Modules::profile.totalCoin, 5000);
        EXPECT_EQ(Modules::profile.listSkisUnlock, (std::vector<std::string>{"001", "002"}));
        ASSERT_TRUE(Press("ContainAchievement/Canvas/ButtonPlay"));
        Seconds(2);
    }
    EXPECT_EQ(Reopened("SaveBonusWinFirst"), "1;0;0");
}

// The free hoverboard and key videos: a key video pays exactly one key, a hoverboard video one or two
// and never lifts the stock past its limit.
TEST(VideoRewards, HoverboardAndKeyVideosPayTheirRanges) {
    Modules::RestoreInitialValues();
    World world(3);
    Modules::world = &world;
    for (int i = 0; i < 200; ++i) {
        Modules::run.itemBonusViewAds = "Key";
        const int keys = Modules::profile.totalKey;
        PayVideoReward();
        ASSERT_EQ(Modules::profile.totalKey, keys + 1);
        Modules::run.itemBonusViewAds = "Skis";
        const int boards = Modules::profile.totalSkis;
        PayVideoReward();
        ASSERT_GE(Modules::profile.totalSkis - boards, 1);
        ASSERT_LE(Modules::profile.totalSkis - boards, 2);
    }
    Modules::profile.totalSkis = 9998;
    for (int i = 0; i < 20; ++i)
        PayVideoReward();
    EXPECT_EQ(Modules::profile.totalSkis, 9999);
    Modules::run.itemBonusViewAds = "DoubleCoins";
    const PlayerProfile before = Modules::profile;
    PayVideoReward();
    EXPECT_EQ(Modules::profile.totalKey, before.totalKey) << "another reward pays nothing here";
    Modules::world = nullptr;
    Modules::RestoreInitialValues();
}

}  // namespace
}  // namespace qr
