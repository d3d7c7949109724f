// The player's country (kept once chosen; else the locale's territory; else "CN") and the rivals made from
// a country list.
#include <string>
#include <vector>

#include "game/platform/device_info.h"
#include "game/services/get_country_player.h"
#include "game/services/load_list_enemy.h"
#include "tests/game/services/services_fixture.h"

namespace qr {
namespace {

TEST(Country, TheLocalesTerritory) {
    struct Case {
        const char* locale;
        const char* territory;
    };
    // "pt-br" gives "BR": a hyphen is taken like an underscore and the letters are raised to
    // capitals, while ".UTF-8" and "@euro" are cut off. A three-digit region ("419"), a
    // four-letter script ("Latn") or a missing language ("_US") gives an empty string.
    for (const Case& c :
         {Case{"fr_FR.UTF-8", "FR"}, Case{"pt-br", "BR"}, Case{"de_AT@euro", "AT"}, Case{"fr", ""},
          Case{"C.UTF-8", ""}, Case{"es_419", ""}, Case{"sr_Latn", ""}, Case{"", ""}, Case{"_US", ""}}) {
        EXPECT_EQ(TerritoryFromLocaleName(c.locale), c.territory) << c.locale;
    }
    EXPECT_EQ(GetCountryPlayer::ChooseCountry("FR"), "FR");
    EXPECT_EQ(GetCountryPlayer::ChooseCountry(""), "CN");
    // Raising to capitals is left to TerritoryFromLocaleName: "fr" is refused here and falls back
    // to "CN", just as "F1" does for its digit.
    EXPECT_EQ(GetCountryPlayer::ChooseCountry("fr"), "CN");
    EXPECT_EQ(GetCountryPlayer::ChooseCountry("F1"), "CN");
}

class CountryTest : public qr::testing::ServicesTest {};

TEST_F(CountryTest, ChosenOnceAndSaved) {
    device.device.territory = "";
    device.device.language = DeviceLanguage::french;  // the language is not consulted
    EXPECT_EQ(GetCountryPlayer::EnsureCountry(), "CN");
    EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", true), "CN");

    device.device.territory = "FR";
    EXPECT_EQ(GetCountryPlayer::EnsureCountry(), "CN") << "a saved country is kept";

    // EnsureCountry goes by the profile, not by the save: the saved value is still "CN" here, yet
    // "Null" in memory is enough to have the country chosen again and saved over it.
    Modules::profile.codeCountry = "Null";
    EXPECT_EQ(GetCountryPlayer::EnsureCountry(), "FR");
    EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", true), "FR");
}

class RivalsTest : public qr::testing::ServicesTest {};

TEST_F(RivalsTest, EveryoneAtOrAboveTheBestScoreClosestLast) {
    Modules::profile.totalScore = 500;
    LoadListEnemy::SetRivals("Dee;Null;900\nEve;http://x/e.png;700\nAnn;Null;500\nBob;Null;300");
    EXPECT_EQ(Modules::social.fbNameEnemy, (std::vector<std::string>{"Dee", "Eve", "Ann"}));
    EXPECT_EQ(Modules::social.fbHighScore, (std::vector<float>{900, 700, 500}));
    EXPECT_EQ(Modules::social.fbAvatarEnemy, (std::vector<std::string>{"Null", "http://x/e.png", "Null"}));

    // Reading stops at "lots", so Ann is left out although 800 is above the player's 500. Dee
    // alone in the result also shows that a new call replaces the earlier rivals.
    LoadListEnemy::SetRivals("Dee;Null;900\nEve;Null;lots\nAnn;Null;800");
    EXPECT_EQ(Modules::social.fbNameEnemy, std::vector<std::string>{"Dee"}) << "a bad score ends the list";
    LoadListEnemy::SetRivals("null");
    EXPECT_TRUE(Modules::social.fbHighScore.empty());
}

}  // namespace
}  // namespace qr
