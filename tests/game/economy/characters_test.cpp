// The characters page in the real main scene: buying and selecting characters and boards with the choice
// saved, "NOT ENOUGH" and its second of grace, the board that replaces the character's one, sale badges,
// and saved codes that match no template.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "game/economy/catalogue.h"
#include "game/economy/page_construct_hero.h"
#include "game/state/hero_controller_api.h"
#include "game/state/pages.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

// Uses the characters page as a player would: open it, tap an entry, press the coin button and
// read its label, which shows a price, UNLOCKED, SELECTED or NOT ENOUGH. Purchases and choices are
// then checked in the profile and in a reopened store. The lists grow over physics steps, so
// opening the page or the board tab is followed by a short wait before entries are used. A second
// fixture puts unknown codes into the profile and checks that the first character and board take
// their place.
constexpr const char* kPage = "ContainHeroConstruct/Canvas/";

class CharactersTest : public testing::MainSceneTest {
  protected:
    // Also sets heroes, so it has to run before SkisProps or any look at the page's own fields.
    void OpenPage() {
        page->ButtonHeroClick();
        Seconds(0.2f);  // the list builds one entry per physics step
        heroes = dynamic_cast<PageConstructHero*>(PageIn(Modules::scene.containHeroConstruct));
        ASSERT_NE(heroes, nullptr);
    }
    std::string Path(const std::string& rest) const { return kPage + rest; }
    std::string HeroLabel() { return TextAt(Path("PanelBuyHero/ButtonCoin/Text")); }
    std::string BoardLabel() { return TextAt(Path("PanelBuySkis/ButtonCoin/Text")); }
    // Builds the entry's path from tab and code: true with "002" gives
    // PanelBuyHero/Content/Entry002. The result is that of the press.
    bool TapEntry(bool heroesTab, const std::string& code) {
        return Press(
            Path(std::string(heroesTab ? "PanelBuyHero" : "PanelBuySkis") + "/Content/Entry" + code));
    }
    // Counts the nodes named Skis at any depth under the preview, so a board left behind by a
    // change would make it 2. Without a preview the count is 0.
    int SkisProps() const {
        GameObject* preview = heroes->preview.Get();
        int count = 0;
        // A std::function, because the lambda calls itself for the deeper children.
        std::function<void(Transform*)> walk = [&](Transform* t) {
            for (Transform* c : t->children()) {
                if (c->gameObject()->name() == "Skis") ++count;
                walk(c);
            }
        };
        if (preview) walk(preview->transform());
        return count;
    }
    PageConstructHero* heroes = nullptr;
};

TEST_F(CharactersTest, ACharacterIsBoughtWithItsPriceAndTheChoiceSurvivesARestart) {
    // One coin short of the price of 10000, the closest case that must still be refused.
    Modules::profile.totalCoin = 9999;
    OpenPage();
    EXPECT_EQ(HeroLabel(), "SELECTED") << "the character in use";
    ASSERT_TRUE(TapEntry(true, "002"));
    EXPECT_EQ(HeroLabel(), "10000");
    ASSERT_TRUE(Press(Path("PanelBuyHero/ButtonCoin")));
    EXPECT_EQ(HeroLabel(), "NOT ENOUGH");
    // Now there is enough to pay, so an unchanged total shows that the press itself was ignored
    // while the message stands.
    Modules::profile.totalCoin = 10000;
    Press(Path("PanelBuyHero/ButtonCoin"));
    EXPECT_EQ(Modules::profile.totalCoin, 10000) << "the button waits while the message shows";
    Seconds(1.1f);
    EXPECT_EQ(HeroLabel(), "10000") << "the price is back";
    auto* label = Find(Path("PanelBuyHero/ButtonCoin/Text"))->GetComponent<ui::Text>();
    EXPECT_NE(label->color, heroes->colorError) << "in its own colour";

    ASSERT_TRUE(Press(Path("PanelBuyHero/ButtonCoin")));
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(HeroLabel(), "SELECTED");
    EXPECT_EQ(Modules::profile.codeHeroUse, "002");
    EXPECT_EQ(Modules::run.statusGame, StatusGame::over) << "the menu rebuilds the character";
    // A fresh launch reads the purchase and the choice.
    EXPECT_EQ(Reopened("SaveCoin"), "0");
    EXPECT_EQ(Reopened("SaveHeroUnlock"), "001;002");
    EXPECT_EQ(Reopened("SaveBodyHero"), "002");

    // HOME: the menu shows the bought character.
    ASSERT_TRUE(Press(Path("ButtonHome")));
    ASSERT_NE(Modules::scene.mainCharacter.Get(), nullptr);
    EXPECT_EQ(Modules::scene.mainCharacter->GetComponent<IHeroController>()->idHero, "002");
}

TEST_F(CharactersTest, SelectingAnOwnedItemSavesItAndOwnedOnesReadUnlocked) {
    // 003 is owned but not in use, which is what the label UNLOCKED means; pressing the button
    // then makes it the choice.
    Modules::profile.listHeroUnlock = {"001", "003"};
    Modules::profile.listSkisUnlock = {"001", "002"};
    OpenPage();
    ASSERT_TRUE(TapEntry(true, "003"));
    EXPECT_EQ(HeroLabel(), "UNLOCKED");
    ASSERT_TRUE(Press(Path("PanelBuyHero/ButtonCoin")));
    EXPECT_EQ(Reopened("SaveBodyHero"), "003");

    ASSERT_TRUE(Press(Path("ButtonBuySkis")));
    // The board list is built step by step as well, so its entries need their own wait.
    Seconds(0.2f);
    ASSERT_TRUE(TapEntry(false, "002"));
    EXPECT_EQ(BoardLabel(), "UNLOCKED");
    ASSERT_TRUE(Press(Path("PanelBuySkis/ButtonCoin")));
    EXPECT_EQ(BoardLabel(), "SELECTED");
    EXPECT_EQ(Reopened("SaveSkisHero"), "002");
}

TEST_F(CharactersTest, ABoardIsBoughtAndTheRiderKeepsOneBoard) {
    Modules::profile.totalCoin = 20000;
    OpenPage();
    ASSERT_TRUE(Press(Path("ButtonBuySkis")));
    Seconds(0.2f);
    EXPECT_EQ(SkisProps(), 1) << "the rider stands on the board in use";
    // Coming back to 003 at the end covers a board that was shown before, and leaves 003 as the
    // entry to buy below.
    for (const char* code : {"002", "003", "004", "003"}) {
        ASSERT_TRUE(TapEntry(false, code));
        EXPECT_EQ(SkisProps(), 1) << "board " << code << " replaces the one before";
    }
    EXPECT_EQ(BoardLabel(), "8000");
    ASSERT_TRUE(Press(Path("PanelBuySkis/ButtonCoin")));
    // 20000 - 8000 = 12000. Buying also puts the board in use, so both the unlocked list and the
    // choice are saved.
    EXPECT_EQ(Modules::profile.totalCoin, 12000);
    EXPECT_EQ(Modules::profile.codeSkisUse, "003");
    EXPECT_EQ(Reopened("SaveSkisUnlock"), "001;003");
    EXPECT_EQ(Reopened("SaveSkisHero"), "003");
}

TEST_F(CharactersTest, SaleBadgesShowOnlyWhereThereIsASale) {
    OpenPage();
    // The badge object exists even without a sale and is merely transparent, so its alpha has to
    // be read, not its active flag.
    auto badge = [&](const std::string& path) { return Find(path)->GetComponent<ui::Image>()->color.a; };
    EXPECT_EQ(badge(Path("PanelBuyHero/IconSale")), 0.0f) << "001 has no sale: transparent";
    EXPECT_EQ(badge(Path("PanelBuyHero/Content/Entry001/Sale")), 0.0f);
    EXPECT_GT(badge(Path("PanelBuyHero/Content/Entry003/Sale")), 0.0f);
    // The large badge belongs to the tapped entry, so it must change from hidden for 001 to
    // visible for 003.
    ASSERT_TRUE(TapEntry(true, "003"));
    EXPECT_GT(badge(Path("PanelBuyHero/IconSale")), 0.0f);
}

// An error cut short by leaving the page and coming back must not leave the label red or the button dead.
TEST_F(CharactersTest, ReopeningThePageEndsAnErrorThatWasCutShort) {
    Modules::profile.totalCoin = 0;
    OpenPage();
    TapEntry(true, "002");
    Press(Path("PanelBuyHero/ButtonCoin"));
    ASSERT_EQ(HeroLabel(), "NOT ENOUGH");
    Seconds(0.3f);
    Press(Path("ButtonHome"));  // left before the second was over, and back at once
    Modules::profile.totalCoin = 10000;
    OpenPage();
    // Only 0.3 s and the 0.2 s of OpenPage have passed since the error, less than its full second,
    // so the flag must have been cleared by the reopening and not by time.
    EXPECT_FALSE(heroes->showErrorHero);
    auto* label = Find(Path("PanelBuyHero/ButtonCoin/Text"))->GetComponent<ui::Text>();
    EXPECT_NE(label->color, heroes->colorError);
    TapEntry(true, "002");
    ASSERT_TRUE(Press(Path("PanelBuyHero/ButtonCoin")));
    EXPECT_EQ(Modules::profile.codeHeroUse, "002") << "buying works at once";
    // Runs past the moment when the first message would have ended, so a leftover timer that still
    // touched the label would show.
    Seconds(1.5f);
    EXPECT_NE(label->color, heroes->colorError) << "and the label keeps its own colour afterwards";
}

}  // namespace

// Saved codes no template has (a damaged or foreign save) fall back to the first character and board.
class CharactersSavedCodesTest : public testing::MainSceneTest {
  protected:
    // Set in this hook and not in the test body, so the codes are there before the scene is.
    void BeforeScene() override {
        Modules::profile.codeHeroUse = "999";
        Modules::profile.codeSkisUse = "";
    }
};

TEST_F(CharactersSavedCodesTest, UnknownCodesFallBackToTheFirstCharacterAndBoard) {
    page->ResetGame();
    ASSERT_NE(Modules::scene.mainCharacter.Get(), nullptr);
    EXPECT_EQ(Modules::scene.mainCharacter->GetComponent<IHeroController>()->idHero, "001");
    page->ButtonHeroClick();
    Seconds(0.2f);
    // The page treats the fallback character as the one in use, although the saved code is still
    // one that no template has.
    EXPECT_EQ(TextAt("ContainHeroConstruct/Canvas/PanelBuyHero/ButtonCoin/Text"), "SELECTED");
    ASSERT_TRUE(Press("ContainHeroConstruct/Canvas/ButtonBuySkis"));
    Seconds(0.2f);
    EXPECT_NE(Find("ContainHeroConstruct/Canvas/PanelBuySkis/Content/Entry001"), nullptr);
    Catalogue& catalogue = Catalogue::Of(*world);
    // An unknown code yields the first template and not null, so a result from HeroByCode does not
    // prove that the code exists; HasHero answers that.
    EXPECT_EQ(catalogue.HeroByCode("999")->code, "001");
    EXPECT_EQ(catalogue.BoardByCode("")->code, "001");
    EXPECT_FALSE(catalogue.HasHero("999"));
}

}  // namespace qr
