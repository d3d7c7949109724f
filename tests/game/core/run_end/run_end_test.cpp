// The end of a run in the real main scene: the save-me offer and its prices, the not-enough-keys box, game
// over banking and saving (checked in a reopened store), the first-time bonus, the pause with its real-time
// resume countdown, home from the pause box, and the banners and the reward panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/gradient.h"
#include "game/core/message_save_me.h"
#include "game/core/page_main_game.h"
#include "game/core/run_end.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "tests/support/fake_services.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

// Brings runs in the real main scene to their end and checks what the player is left with: the
// status, the totals, the page shown and the values in a reopened store. A crash is imitated by
// setting the status to over and asking the run-end service for its offer. A paid revival returns
// to play, while a decline, a timeout or a cancel leads on to game over, which banks the run and
// picks a page. The pause is a separate path, where game time stands still and the countdown runs
// in real time. Everything passes through the shared Modules::profile and Modules::run, which the
// tests write directly to set up a case.
class RunEndTest : public testing::MainSceneTest {
  protected:
    // Set in the constructor because gtest runs it before SetUp, so the base fixture has the seed
    // by the time it sets up.
    RunEndTest() { worldSeed = 11; }
    void StartRun() {
        page->ClickPlayGame(false);
        Seconds(2.0f);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    }
    // What a crash leaves behind: the state is over and the hero opens the offer.
    void CrashAndOffer() {
        Modules::run.statusGame = StatusGame::over;
        Modules::Service<IRunEnd>().OpenSaveMeBox();
        Step();
    }
    GameObject* Box(const Ref<GameObject>& box) { return box.Get(); }
    // The path is relative to root. A missing child, or one without a Text, gives null.
    static ui::Text* TextOf(GameObject* root, std::string_view path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
    }
    // False covers three cases: no such child, no button on it, or a button that refused the
    // click.
    static bool Click(GameObject* root, std::string_view path) {
        Transform* t = root->transform()->Find(path);
        auto* button = t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
        return button && button->Click();
    }
    MessageSaveMe* offer() { return page->mesSaveMeBox->GetComponent<MessageSaveMe>(); }
    // The page that shows after a run: "high", "box", "results", or "" when none does.
    std::string ShownPage() const {
        // A container counts when it exists and its own active flag is set. They are asked in a
        // fixed order, so with two pages open the new-best page would win over the box, and the
        // box over the results.
        auto shown = [](const Ref<GameObject>& container) { return container && container->activeSelf(); };
        if (shown(page->containHighScore)) return "high";
        if (shown(page->containOpenBox)) return "box";
        if (shown(page->containAchievement)) return "results";
        return "";
    }
    // HOME on the results page.
    void HomeFromResults() {
        Transform* home = page->containAchievement->transform()->Find("Canvas/ButtonHome");
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->gameObject()->GetComponent<ui::Button>()->Click());
    }
};

// The price follows timeSaveMe, the revivals already paid in this run: 1, then 2, then 4. Three
// keys cover exactly the first two, 3 - 1 = 2 and 2 - 2 = 0, which leaves the third crash without
// any.
TEST_F(RunEndTest, RevivalPricesDoubleThenTheNotEnoughKeysBoxOpens) {
    Modules::profile.totalKey = 3;
    StartRun();
    GameObject* saveMe = Box(page->mesSaveMeBox);
    const struct {
        const char* price;
        int keysAfter;
    } revivals[] = {{"1", 2}, {"2", 0}};
    for (const auto& r : revivals) {
        SCOPED_TRACE(r.price);
        CrashAndOffer();
        ASSERT_TRUE(saveMe->activeSelf());
        EXPECT_EQ(offer()->textKey->text(), r.price);
        EXPECT_EQ(offer()->totalTime, 150) << "3 s of 0.02 s steps";
        ASSERT_TRUE(Click(saveMe, "ButtonSaveMe"));
        Click(saveMe, "ButtonSaveMe");  // a second tap while the box closes pays nothing
        EXPECT_EQ(Modules::profile.totalKey, r.keysAfter);
        EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
        EXPECT_EQ(Modules::run.distanceEnemy, 2);
        // Gives the closing animation time to end, so the next crash opens its offer from a hidden
        // box.
        Seconds(0.5f);
        EXPECT_FALSE(saveMe->activeSelf()) << "the closing animation hides the box";
    }
    EXPECT_EQ(Reopened("SaveKey"), "0");
    EXPECT_EQ(Modules::run.timeSaveMe, 2);

    // Third crash: 4 keys needed, none owned.
    CrashAndOffer();
    EXPECT_EQ(offer()->textKey->text(), "4");
    // The button takes the tap although no key is owned; instead of paying, it opens the other box
    // and stops the offer's countdown.
    ASSERT_TRUE(Click(saveMe, "ButtonSaveMe"));
    GameObject* notEnough = Box(page->mesNotEnoughKey);
    EXPECT_TRUE(notEnough->activeSelf());
    EXPECT_EQ(page->textNeedKeys->text(), "NEED KEYS: 4");
    EXPECT_EQ(page->textTotalKeySave->text(), "0");
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over) << "nothing changed: the box decides";
    // Longer than the offer's three seconds: a countdown still running behind the box would have
    // ended the run by now.
    Seconds(4.0f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over) << "the stopped offer no longer runs out";
    // Cancel ends the run: the results; HOME there resets the world.
    ASSERT_TRUE(Click(notEnough, "ButtonCancel"));
    EXPECT_EQ(ShownPage(), "results");
    HomeFromResults();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::run.timeSaveMe, 0) << "the reset brings the price back to 1";
}

TEST_F(RunEndTest, AnExpiredOfferEndsTheRunBankingAndSaving) {
    Modules::profile.totalCoin = 30;
    StartRun();
    Seconds(1.0f);
    Modules::run.coinPlayer = 120;
    Modules::run.scorePlayer = 500;
    CrashAndOffer();
    // After 2.9 of 3 seconds about 0.1 s is left, a fill of roughly 0.03, which is under the 0.1
    // checked below. The next 0.2 s carries the count past its end.
    Seconds(2.9f);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over) << "still counting";
    EXPECT_LT(offer()->iconCooldown->fillAmount(), 0.1f);
    Seconds(0.2f);
    EXPECT_EQ(ShownPage(), "high");
    EXPECT_FALSE(page->mesSaveMeBox->activeSelf());
    // 30 owned + 120 collected = 150. The timeout banks by itself, with no tap on any button.
    EXPECT_EQ(Modules::profile.totalCoin, 150);
    EXPECT_EQ(Modules::profile.totalScore, 500);
    EXPECT_EQ(Reopened("SaveCoin"), "150");
    EXPECT_EQ(Reopened("SaveScore"), "500");
    // The main scene alone has no segment pool (the loading scene builds it), so the streamer offers no
    // position and the saved one stays as it was.
    if (!Modules::profile.listCodeTerrain.empty()) {
        EXPECT_EQ(Reopened("SaveCodeRunTerrain"), Modules::profile.listCodeTerrain);
    }
}

TEST_F(RunEndTest, GameOverPicksTheNextPage) {
    struct Case {
        float score;
        int boxes;
        const char* page;
    };
    // The best is 100 in each case. 101 beats it, while 100 merely equals it and so counts as no
    // record: without boxes that gives the results, with two boxes the box page. 150 with two
    // boxes shows that a new best goes before the boxes.
    const Case cases[] = {{101, 0, "high"}, {100, 0, "results"}, {100, 2, "box"}, {150, 2, "high"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        page->ResetGame();
        ASSERT_EQ(ShownPage(), "");
        // Written again for each case, because a new best replaces it: the first case alone would
        // leave 101 behind.
        Modules::profile.totalScore = 100;
        Modules::run.scorePlayer = c.score;
        Modules::run.totalMysteryBox = c.boxes;
        Modules::Service<IRunEnd>().HandleGameOver();
        EXPECT_EQ(ShownPage(), c.page);
        EXPECT_FALSE(page->containMainGame->activeSelf());
    }
}

// The bonus sits between the decline and the results. Coins, board and flag are already in the
// profile while its box is open, and OK then hides the box and opens the page that was held back.
TEST_F(RunEndTest, TheFirstDeclinedRunGivesTheBonusBoxFirst) {
    Modules::profile.bonusFirst = 0;
    StartRun();
    CrashAndOffer();
    ASSERT_TRUE(Click(Box(page->mesSaveMeBox), "ButtonClose")) << "a tap outside declines";
    GameObject* bonus = Box(page->bonusFirstBox);
    EXPECT_TRUE(bonus->activeSelf());
    EXPECT_EQ(Modules::profile.totalCoin, 5000);
    // The new board is appended to the unlocked ones, so it is the last entry.
    EXPECT_EQ(Modules::profile.listSkisUnlock.back(), "002");
    EXPECT_EQ(Modules::profile.bonusFirst, 1);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over) << "the results wait for the box";
    ASSERT_TRUE(Click(bonus, "ButtonOk"));
    EXPECT_FALSE(bonus->activeSelf());
    EXPECT_EQ(ShownPage(), "results");
    HomeFromResults();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
}

// Each end of a run saves what belongs together in one commit, and totals add without overflowing.
TEST_F(RunEndTest, RunEndsSaveTogetherInOneCommitAndTotalsSaturate) {
    // SaveLoadData keeps a running commit count, so the difference before and after is what act
    // itself committed. More than one would mean that a stop halfway could save coins without the
    // flag or score that belongs to them.
    auto commitsOf = [](const std::function<void()>& act) {
        const std::uint64_t before = SaveLoadData::CommitCount();
        act();
        return SaveLoadData::CommitCount() - before;
    };
    Modules::profile.bonusFirst = 0;
    EXPECT_EQ(commitsOf([] { Modules::Service<IRunEnd>().ShowBonusFirst(); }), 1u) << "coins, board and flag";
    EXPECT_EQ(Reopened("SaveBonusWinFirst"), "1;0;0");

    StartRun();
    // Just 647 below the top of int. Adding the run's 5000 would give 2147488000, so the sum has
    // to be held at 2147483647 instead of wrapping to a negative total.
    Modules::profile.totalCoin = 2147483000;
    Modules::run.coinPlayer = 5000;
    Modules::run.scorePlayer = 5000;
    EXPECT_EQ(commitsOf([] { Modules::Service<IRunEnd>().HandleGameOver(); }), 1u)
        << "track position, coins and best score";
    EXPECT_EQ(Modules::profile.totalCoin, 2147483647) << "held at the int range";
    EXPECT_EQ(Reopened("SaveCoin"), "2147483647");
    EXPECT_EQ(Reopened("SaveScore"), "5000");

    StartRun();
    // The total is already at its limit, so these ten coins cannot raise it; the banking still
    // makes its one commit.
    Modules::run.coinPlayer = 10;
    EXPECT_EQ(commitsOf([] { RunEnd::BankRun(); }), 1u) << "Home from the pause box banks the same way";
}

TEST_F(RunEndTest, PauseFreezesTheRunAndTheCountdownResumesInRealTime) {
    StartRun();
    Seconds(0.5f);
    page->ButtonPauseGameClick();
    GameObject* pause = Box(page->mesPauseGame);
    ASSERT_TRUE(pause->activeSelf());
    EXPECT_EQ(world->time().timeScale(), 0);
    // Both clocks are noted once the pause is on and compared for equality later, so even a single
    // game step slipping through the pause would be noticed.
    const double gameTime = world->time().timeAsDouble();
    const auto steps = world->time().fixedStepCount();
    Modules::run.scorePlayer = 42;  // the streamer adds to it only while game time runs
    const float score = Modules::run.scorePlayer;
    Seconds(1.0f);
    EXPECT_EQ(world->time().timeAsDouble(), gameTime);
    EXPECT_EQ(world->time().fixedStepCount(), steps);
    EXPECT_EQ(Modules::run.scorePlayer, score);

    ASSERT_TRUE(Click(pause, "ButtonResume"));
    GameObject* count = Box(page->mesCountTime);
    ASSERT_TRUE(count->activeSelf());
    // The number copy is the newest child of the countdown box.
    Transform* copy = count->transform()->GetChild(count->transform()->childCount() - 1);
    // The pointer is kept through the countdown: the same text object changes from 3 to 2 to 1, so
    // it need not be looked up again.
    ui::Text* number = copy->gameObject()->GetComponent<ui::Text>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "3");
    Seconds(0.5f);
    EXPECT_FALSE(pause->activeSelf()) << "the pause box closes in real time";
    // Together with the half second above this is 1.05 s after the tap, just past the first
    // change. The one-second waits that follow land at about 2.05 and 3.05 s, just after the
    // number turns to 1 and after the count reaches 0.
    Seconds(0.55f);
    EXPECT_EQ(number->text(), "2");
    Seconds(1.0f);
    EXPECT_EQ(number->text(), "1");
    EXPECT_EQ(world->time().timeScale(), 0);
    EXPECT_EQ(world->time().fixedStepCount(), steps) << "still frozen while counting";
    Seconds(1.0f);
    EXPECT_EQ(world->time().timeScale(), 1) << "play resumes on 0";
    EXPECT_FALSE(count->activeSelf());
    Seconds(0.5f);
    EXPECT_GT(world->time().fixedStepCount(), steps);
    EXPECT_GT(world->time().timeAsDouble(), gameTime);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
}

// Home in the pause box goes straight to the menu, with neither an offer nor a page, yet it banks
// like a game over: 10 + 7 = 17 coins, and 900 becomes the best.
TEST_F(RunEndTest, HomeFromThePauseBanksTheRunWithoutResults) {
    Modules::profile.totalCoin = 10;
    StartRun();
    Modules::run.coinPlayer = 7;
    Modules::run.scorePlayer = 900;
    page->ButtonPauseGameClick();
    ASSERT_TRUE(Click(Box(page->mesPauseGame), "ButtonHome"));
    // The pause had set the scale to 0. Home has to put it back, or game time would stand still in
    // the menu too.
    EXPECT_EQ(world->time().timeScale(), 1);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::profile.totalCoin, 17);
    EXPECT_EQ(Modules::profile.totalScore, 900);
    EXPECT_EQ(ShownPage(), "");
    EXPECT_EQ(Reopened("SaveScore"), "900");
}

TEST_F(RunEndTest, BannersAndRewards) {
    // Only playCoins gets a wording of its own, so that the bonus line can be checked as a whole,
    // amount and word together.
    fakes::FakeTexts texts;  // keys read as themselves, so the test sees which text went where
    texts.texts["playCoins"] = "coins";
    GameServices::Of(*world).Provide<ITexts>(texts);
    // Bonus road.
    GameObject* road = Box(page->panelTextEffectBonus);
    Modules::Service<IRunEnd>().ShowMessageBonusRoad(2);
    ASSERT_TRUE(road->activeSelf());
    ui::Text* upper = TextOf(road, "Texts/TextUpper");
    EXPECT_EQ(upper->text(), "playBonus");
    EXPECT_EQ(TextOf(road, "Texts/TextLower")->text(), "playRoad");
    // The banner texts carry the gradient effect, whose end colour turns orange.
    ASSERT_NE(upper->GetComponent<Gradient>(), nullptr);
    EXPECT_EQ(upper->GetComponent<Gradient>()->EndColor, ui::Color32::From(Color(1, 0.59f, 0, 1)));
    Seconds(3.0f);
    EXPECT_FALSE(road->activeSelf()) << "the banner hides itself";

    // Win with a title pays at once.
    Modules::profile.totalCoin = 0;
    GameObject* winLose = Box(page->panelTextEffectWinLose);
    Modules::Service<IRunEnd>().ShowMessageWinLose(0, "FIRST WIN", 6000);
    EXPECT_TRUE(winLose->activeSelf());
    EXPECT_EQ(TextOf(winLose, "Texts/TextMain")->text(), "playYouWin");
    EXPECT_EQ(TextOf(winLose, "Texts/TextBonus")->text(), "+6000 coins");
    EXPECT_EQ(Modules::profile.totalCoin, 6000);
    // An amount is passed here as well, but the empty title hides the bonus line and leaves the
    // total at the 6000 from the first call.
    Modules::Service<IRunEnd>().ShowMessageWinLose(1, "", 6000);
    EXPECT_FALSE(winLose->transform()->Find("Texts/TextBonus")->gameObject()->activeSelf());
    EXPECT_EQ(Modules::profile.totalCoin, 6000) << "no title: no pay";

    // Reward panel.
    struct Case {
        // total points at the profile field that this kind pays into. start is written there
        // before the call and expected is read from it afterwards.
        int kind, value;
        int* total;
        int start, expected;
        const char* text;
    };
    // Coins are paid in hundreds: 150 and 250 both become 200, the even neighbour, and 50 becomes
    // 100 instead of nothing. The other kinds add first and are then held in their range: 4 + 5
    // boosters stop at 7, 0 + 20 head starts at 10, and -50 + 1 comes up to 0. For these the panel
    // shows the amount given, x5 or x20, not the part that fitted.
    Case cases[] = {
        {0, 150, &Modules::profile.totalCoin, 0, 200, "x200"},
        {0, 250, &Modules::profile.totalCoin, 0, 200, "x200"},
        {0, 50, &Modules::profile.totalCoin, 0, 100, "x100"},
        {1, 3, &Modules::profile.totalKey, 1, 4, "x3"},
        {4, 5, &Modules::profile.totalScoreBooster, 4, 7, "x5"},
        {3, 20, &Modules::profile.totalHeadStart, 0, 10, "x20"},
        // A stock already out of its range (a tampered save) comes back within it.
        {2, 1, &Modules::profile.totalSkis, -50, 0, "x1"},
        {3, 1, &Modules::profile.totalHeadStart, 40, 10, "x1"},
    };
    GameObject* reward = Box(page->panelBonus);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.value);
        *c.total = c.start;
        // No time passes between the cases, so the panel is still open from the one before and
        // each call has to replace its amount.
        Modules::Service<IRunEnd>().BonusMissionsChallenge(c.kind, "", c.value, {});
        EXPECT_EQ(*c.total, c.expected);
        EXPECT_TRUE(reward->activeSelf());
        EXPECT_EQ(TextOf(reward, "Content/TextAmount")->text(), c.text);
        EXPECT_FALSE(reward->transform()->Find("Content/TextTitle")->gameObject()->activeSelf());
    }
    // The booster case left 7, and no later case touches that stock, so the saves made after it
    // must have kept the value.
    EXPECT_EQ(Reopened("SaveScoreBooster"), "7");
}

}  // namespace
}  // namespace qr
