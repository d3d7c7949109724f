// The shop page in the real main scene: upgrade prices and caps by level, the consumables' limits and
// messages, prices taken from the catalogue (never from a label), every purchase saved at once and together,
// and the chest box paid and drawn at purchase.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/image.h"
#include "game/economy/page_open_mystery_box.h"
#include "game/economy/shop_catalogue.h"
#include "game/state/pages.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

// Presses the shop's real buttons by object path and checks three things after each purchase: the
// profile, the text on the page and the values saved. Purchases that touch two values are also
// wrapped in CommitsOf, which must count one commit, so that coins never leave without the goods.
// Coins and stock are set straight in Modules::profile, and the tests then buy through the page.
// Upgrades sit on their own panel, so those tests press ButtonUpgrades after OpenShop; the
// consumables need no such step. Messages give way to the normal display after a second, hence the
// waits of 1.1 seconds.
constexpr const char* kShop = "ContainShopItem/Canvas/";

class ShopTest : public testing::MainSceneTest {
  protected:
    // A failed ASSERT here ends the helper but not the calling test, which would go on with the
    // shop closed.
    void OpenShop() {
        page->ButtonShopClick();
        Step();
        ASSERT_TRUE(Modules::scene.containShopItem->activeSelf());
    }
    std::string Path(const std::string& rest) const { return kShop + rest; }
    // The result tells whether the button could be pressed, not whether anything was bought: it is
    // also true when the purchase is refused for lack of coins. Check the profile or the note for
    // the outcome.
    bool BuyUpgrade(int code) {
        return Press(Path("PanelUpgrades/Upgrade" + std::to_string(code) + "/ButtonBuy"));
    }
    bool BuyItem(int code) { return Press(Path("PanelBuyItem/Item" + std::to_string(code) + "/ButtonBuy")); }
    // The note serves two purposes: it normally reads "Total: n" and shows a refusal for about a
    // second.
    std::string ItemNote(int code) {
        return TextAt(Path("PanelBuyItem/Item" + std::to_string(code) + "/TextNote"));
    }
    std::string UpgradeNote(int code) {
        return TextAt(Path("PanelUpgrades/Upgrade" + std::to_string(code) + "/TextNote"));
    }
    std::string UpgradePriceLabel(int code) {
        return TextAt(Path("PanelUpgrades/Upgrade" + std::to_string(code) + "/TextCost"));
    }
    // Counts the commits made while act runs by taking the difference of a running total, so
    // earlier commits do not matter. An ASSERT inside the passed lambda returns from the lambda
    // only.
    static std::uint64_t CommitsOf(const std::function<void()>& act) {
        const std::uint64_t before = SaveLoadData::CommitCount();
        act();
        return SaveLoadData::CommitCount() - before;
    }
};

TEST(ShopPrices, UpgradePricesDoubleUpToTheCeilingAndLevelsAreHeldToTheirRange) {
    // The price is 500 doubled once per level: level 3 gives 500 * 8 = 4000 and level 9 gives 500
    // * 512 = 256000. Level 10 would be 512000 and is held at the ceiling.
    const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    for (int level = 0; level <= 10; ++level)
        EXPECT_EQ(shop::UpgradePrice(level), expected[level]) << "level " << level;
    EXPECT_EQ(shop::UpgradePrice(-3), 500) << "a level below 0 prices as 0";
    EXPECT_EQ(shop::UpgradePrice(40), 256000) << "a level past the top prices as the top, never overflows";
    // The second argument replaces the ceiling: level 9 would cost 256000 and is cut to 100000.
    EXPECT_EQ(shop::UpgradePrice(9, 100000), 100000) << "an entry's own ceiling";
}

TEST_F(ShopTest, AnUpgradeNeedsItsPriceThenBuysTheNextLevel) {
    // One coin short of the level 0 price; the second half of the test has exactly 500 and must
    // succeed, so both sides of the comparison are covered.
    Modules::profile.totalCoin = 499;
    OpenShop();
    ASSERT_TRUE(Press(Path("ButtonUpgrades")));
    EXPECT_EQ(UpgradePriceLabel(0), "500");
    ASSERT_TRUE(BuyUpgrade(0));
    EXPECT_EQ(UpgradeNote(0), "Not enough coins");
    EXPECT_FALSE(Shown(Path("PanelUpgrades/Upgrade0/ProgressBox"))) << "the message takes the bar's place";
    EXPECT_EQ(Modules::profile.levelUpgradeRocket, 0);
    Seconds(1.1f);
    EXPECT_TRUE(Shown(Path("PanelUpgrades/Upgrade0/ProgressBox"))) << "back after a second";

    Modules::profile.totalCoin = 500;
    EXPECT_EQ(CommitsOf([&] { ASSERT_TRUE(BuyUpgrade(0)); }), 1u) << "coins and level together";
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(Modules::profile.levelUpgradeRocket, 1);
    EXPECT_EQ(UpgradePriceLabel(0), "1000");
    EXPECT_EQ(TextAt(Path("Coins/Value")), "0");
    auto* fill = Find(Path("PanelUpgrades/Upgrade0/ProgressBox/Fill"))->GetComponent<ui::Image>();
    // The bar shows the level as a share of the ten levels, so level 1 fills 0.1.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.1f);
    EXPECT_EQ(Reopened("SaveLevelRocket"), "1");
    EXPECT_EQ(Reopened("SaveCoin"), "0");
}

TEST_F(ShopTest, TheTopLevelSaysSoButOnlyToAPlayerWhoCouldPay) {
    Modules::profile.levelUpgradeMagnet = 10;
    OpenShop();
    Press(Path("ButtonUpgrades"));
    // The price at level 10 is still 256000, and coins are checked before the level. 300000 covers
    // it and reaches the level message; 200000 does not and gets the coins message.
    const struct {
        int coins;
        const char* message;
    } cases[] = {{300000, "Maximum level"}, {200000, "Not enough coins"}};
    for (const auto& c : cases) {
        Modules::profile.totalCoin = c.coins;
        ASSERT_TRUE(BuyUpgrade(2));
        EXPECT_EQ(UpgradeNote(2), c.message);
        EXPECT_EQ(Modules::profile.totalCoin, c.coins);
        EXPECT_EQ(Modules::profile.levelUpgradeMagnet, 10);
        // Lets the first message run out, so the second case does not read a note left over from
        // the first.
        Seconds(1.1f);
    }
}

TEST_F(ShopTest, ConsumablesStopAtTheirLimitsAndEveryPurchaseIsSavedAtOnce) {
    Modules::profile.totalCoin = 100000;
    // 7 is the limit for score boosters, so the first purchase must be refused even though there
    // are plenty of coins.
    Modules::profile.totalScoreBooster = 7;
    Modules::profile.totalHeadStart = 3;
    OpenShop();
    const int coins = Modules::profile.totalCoin;
    ASSERT_TRUE(BuyItem(shop::kScoreBooster));
    EXPECT_EQ(ItemNote(shop::kScoreBooster), "Maximum number");
    EXPECT_EQ(Modules::profile.totalCoin, coins) << "nothing spent";
    EXPECT_EQ(Modules::profile.totalScoreBooster, 7);
    Seconds(1.1f);
    EXPECT_EQ(ItemNote(shop::kScoreBooster), "Total: 7");

    EXPECT_EQ(CommitsOf([&] { ASSERT_TRUE(BuyItem(shop::kHeadStart)); }), 1u) << "coins and stock together";
    EXPECT_EQ(Modules::profile.totalHeadStart, 4);
    EXPECT_EQ(Modules::profile.totalCoin, coins - shop::ConsumablePrice(shop::kHeadStart));
    EXPECT_EQ(ItemNote(shop::kHeadStart), "Total: 4");
    EXPECT_EQ(Reopened("SaveHeadStart"), "4");
    EXPECT_EQ(Reopened("SaveCoin"), std::to_string(Modules::profile.totalCoin));

    // One coin below the price, taken from the catalogue so that the case still holds if the price
    // changes.
    Modules::profile.totalCoin = shop::ConsumablePrice(shop::kHoverboard) - 1;
    ASSERT_TRUE(BuyItem(shop::kHoverboard));
    EXPECT_EQ(ItemNote(shop::kHoverboard), "Not enough coins");
}

// A price label is only a display: whatever it reads, the catalogue's price is charged.
TEST_F(ShopTest, PricesComeFromTheCatalogueNotFromTheirLabels) {
    OpenShop();
    // Each label would go wrong in its own way if it were parsed: "1,000" could stop at the comma,
    // "" has no number, and "9" is a valid but wrong price.
    for (const char* label : {"1,000", "", "9"}) {
        SCOPED_TRACE(label);
        Find(Path("PanelBuyItem/Item2/TextCost"))->GetComponent<ui::Text>()->SetText(label);
        // Coins are set afresh for each label, so every pass expects the same remainder.
        Modules::profile.totalCoin = 5000;
        ASSERT_TRUE(BuyItem(shop::kHoverboard));
        EXPECT_EQ(Modules::profile.totalCoin, 5000 - shop::ConsumablePrice(shop::kHoverboard));
    }
    Modules::profile.totalCoin = 100000;
    Press(Path("ButtonUpgrades"));
    Find(Path("PanelUpgrades/Upgrade1/TextCost"))->GetComponent<ui::Text>()->SetText("");
    ASSERT_TRUE(BuyUpgrade(1));
    EXPECT_EQ(Modules::profile.totalCoin, 100000 - 500) << "an empty label is not a free upgrade";
}

// The chest box's price and reward are one commit, made at the purchase: a kill before the tap that
// reveals it loses neither. The page then shows that very reward and returns to the shop.
TEST_F(ShopTest, AChestBoxIsPaidAndDrawnAtPurchaseAndOnlyRevealedByThePage) {
    Modules::profile.totalCoin = 10000;
    OpenShop();
    // A copy, as is the one taken after the purchase; later changes to the live profile do not
    // reach them.
    const PlayerProfile before = Modules::profile;
    EXPECT_EQ(CommitsOf([&] { ASSERT_TRUE(BuyItem(shop::kChestBox)); }), 1u);
    ASSERT_TRUE(Modules::scene.containOpenBox->activeSelf());
    EXPECT_FALSE(Modules::scene.containShopItem->activeSelf());
    EXPECT_EQ(Modules::run.nextPageOpenBox, "ShopItems");
    const PlayerProfile after = Modules::profile;
    // The price is taken off the old coins first, so only the reward is left. A reward of 300
    // coins gives 300 from the first term and 0 from the others; two keys give 0 and then 2. The
    // sum mixes units, so only its being above zero means anything.
    const int gained = (after.totalCoin - (before.totalCoin - shop::ConsumablePrice(shop::kChestBox))) +
                       (after.totalKey - before.totalKey) + (after.totalSkis - before.totalSkis) +
                       (after.totalHeadStart - before.totalHeadStart) +
                       (after.totalScoreBooster - before.totalScoreBooster);
    EXPECT_GT(gained, 0) << "the reward is paid with the price";
    // Read before any tap on the box page, so the saved coins already include both the price and a
    // possible coin reward.
    const std::string coinsSaved = Reopened("SaveCoin");
    EXPECT_EQ(coinsSaved, std::to_string(after.totalCoin));

    auto* box = dynamic_cast<PageOpenMysteryBox*>(PageIn(Modules::scene.containOpenBox));
    ASSERT_NE(box, nullptr);
    // The box count is for boxes collected in a run. A bought box does not add to it, and it is
    // still 0 after the reveal.
    EXPECT_EQ(TextAt("ContainOpenBox/Canvas/Boxes/Value"), "0");
    ASSERT_TRUE(Press("ContainOpenBox/Canvas/ButtonTapScene"));
    // Long enough to pass the opening second, during which the box page ignores taps; otherwise
    // the tap that leaves the page would be lost.
    Seconds(1.1f);
    ASSERT_TRUE(box->lastReward().has_value());
    EXPECT_EQ(Modules::run.totalMysteryBox, 0);
    // A reference to the live profile, compared with the copy taken at purchase, so a second
    // payout at the reveal would show.
    const PlayerProfile& revealed = Modules::profile;
    EXPECT_EQ(revealed.totalCoin, after.totalCoin) << "revealing pays nothing more";
    EXPECT_EQ(revealed.totalKey, after.totalKey);
    EXPECT_EQ(revealed.totalSkis, after.totalSkis);
    EXPECT_EQ(revealed.totalHeadStart, after.totalHeadStart);
    EXPECT_EQ(revealed.totalScoreBooster, after.totalScoreBooster);
    ASSERT_TRUE(Press("ContainOpenBox/Canvas/ButtonTapScene"));
    EXPECT_TRUE(Modules::scene.containShopItem->activeSelf()) << "back to the shop";
    EXPECT_FALSE(Modules::scene.containOpenBox->activeSelf());
}

TEST_F(ShopTest, PlayAndHomeLeaveForTheMainScreenAndTheRankButtonForTheResults) {
    OpenShop();
    ASSERT_TRUE(Press(Path("ButtonRank")));
    EXPECT_TRUE(Modules::scene.containAchievement->activeSelf());
    // The results page has its own shop button, so this leads back to the shop without passing
    // through the menu.
    ASSERT_TRUE(Press("ContainAchievement/Canvas/ButtonShop"));
    EXPECT_TRUE(Modules::scene.containShopItem->activeSelf());
    ASSERT_TRUE(Press(Path("ButtonHome")));
    EXPECT_TRUE(Modules::scene.containMainGame->activeSelf());
    EXPECT_TRUE(Shown("Canvas/ContainUIMenu/ButtonShop")) << "the menu is back";
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    page->ButtonShopClick();
    ASSERT_TRUE(Press(Path("ButtonPlay")));
    // Gives the start of the run time to finish before the status is read.
    Seconds(2);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play) << "PLAY starts a run";
}

}  // namespace
}  // namespace qr
