// PageAchievement: the results and ranking page. After a run it shows the run's score and coins counting up
// and offers to double the coins for a rewarded video; from a menu it shows the best score and the total
// coins. It shows the keys and coins, the best score, the current character, and the score lists by tab
// (friends, country, world, multiplayer), each in its loading state until the score server fills it; the
// friends tab lists the friends' scores from the social side once the player has a profile, and until then
// offers the log-in (the profile box). It
// asks the host for its pause advert every time it opens, and leads to a run, the menu or the shop.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/pages.h"

namespace qr {

class FriendsList;
class LeaderboardPoller;
class GameObject;
class TextLoading;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class PageAchievement : public IPageAchievement {
  public:
    // A caption set from the texts in a font role.
    struct Caption {
        Ref<ui::Text> text;
        std::string key;
        char fontRole = 'A';
    };

    Ref<ui::Text> textKey, textCoin, textHighScore, textHighCoin;
    Ref<GameObject> stage;  // where the character stands (under Modules::scene.containAchievement)
    Vec3 pointShowHero, scaleShowHero{1, 1, 1};
    Ref<ui::Text> fbName, fbScore, fbIndex;
    Ref<ui::Button> doubleCoin;
    Ref<ui::Image> doubleCoinImage;
    Ref<ui::Text> doubleCoinText;
    Ref<GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
    Ref<GameObject> panelFBLogin;  // shown on the friends tab while the player has no profile
    Ref<FriendsList> friendsList;  // the friends tab's list
    Ref<GameObject> profileBox;    // where the log-in is made (a main-screen dialog over this page)
    Ref<GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
    // The country, world and multiplayer lists and the score post that comes before they load.
    Ref<LeaderboardPoller> leaderboards;
    std::vector<Ref<ui::Image>> tabs;  // friends, country, world, multiplayer: the open one is lit
    Ref<GameObject> mainCharacter;
    Color colorBlinkCoinA = Color::White(), colorBlinkCoinB = Color(0, 1, 0, 1);
    Color colorBlinkTextA = Color::Black(), colorBlinkTextB = Color::White();
    std::vector<Caption> captions;

    void CallStart() override;
    void UpdateLanguages() override;
    void UpdateCounters() override;

    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    void ButtonLoginFacebook();
    // Asks for a rewarded video that doubles the run's coins.
    void DoubleCoins();
    // The video's answer: true pays the run's coins once more (saved) and ends the offer.
    void CallReward(bool result);
    // The double-coins button's blink (a delayed call every 0.5 s).
    void BlinkDoubleCoin();

    void Update() override;
    void OnDisable() override;

  private:
    void PaintDoubleCoin(Color button, Color caption);
    void ShowTab(int tab);
    int runCoins_ = 0;        // the coins of the run the page shows (0 from a menu)
    bool offerOpen_ = false;  // the double-coins offer can still be taken
};

}  // namespace qr
