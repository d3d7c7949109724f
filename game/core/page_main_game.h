// PageMainGame: the controller of the main screen, where menus and runs both happen. It hands the scene's
// objects to Modules, resets the world to the menu, starts a run on tap and plays the start intro, turns
// touches into swipes and double taps, and keeps the menu counters and the in-run consumable buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

class GameObject;
class PointerInput;
class IHeroController;
class IEnemyController;
namespace ui {
class Text;
class Image;
}  // namespace ui

class PageMainGame : public Component, public ILanguageCaptions, public ISwipeThresholds {
  public:
    // ---- scene references (set by the scene builder) ----
    // Page containers (handed to Modules).
    Ref<GameObject> containMainGame, containHeroConstruct, containAchievement, containShopItem,
        containHighScore, containOpenBox;
    // Menu buttons and in-run HUD (kept here).
    Ref<GameObject> containUIMenu, containUIPlay;
    // HUD texts; the menu counters are kept here, the rest handed over.
    Ref<ui::Text> textTotalSkis, textTotalKeys, textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    // Containers and templates.
    Ref<GameObject> containMesItems, containButtonBuy, containEffectAddPoint;
    std::string panelShowEatItemsLeft, panelShowEatItemsRight, panelShowBuyItems, panelEffectAddPoint;
    // Panels.
    Ref<GameObject> panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions, panelChallenge,
        panelBonus, panelCrackGlass, panelFakeCity, panelBGEffectBonus, panelTextEffectBonus,
        panelTextEffectWinLose, parentResultOnline;
    // Item models (templates) and effects.
    Ref<GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
    Ref<GameObject> parSpeedFly, parReborn, parSkisCollider;
    // Dialogs: the first four are handed over, the rest kept here.
    Ref<GameObject> mesSaveMeBox, mesNotEnoughKey, bonusFirstBox, resultOnlineBox;
    Ref<GameObject> mesPauseGame, mesCountTime, mesSetting, getSkisBox, getKeysBox, missionsBox, challengeBox,
        listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox, roomBox, findOpponentsBox;
    // Other boxes that count as an open dialog (the quit dialog, the rewarded video card).
    std::vector<Ref<GameObject>> otherMessageBoxes;
    // The social boxes (kept here so an open one counts as an open dialog).
    Ref<GameObject> profileBox, friendsBox;
    // Characters: templates and marks.
    std::string enemyLeft, policeCar;
    Vec3 pointPoliceCar, pointStartEnemyLeft, pointStartEnemyRight;
    Ref<GameObject> parentCam;
    // Menu counter popups and the not-enough-keys counters.
    Ref<GameObject> parentSkis, parentKey;
    Ref<ui::Text> textSkis, textKey, textNeedKeys, textTotalKeySave;
    Ref<GameObject> butShareVideo, buttonPause;
    // Captions set in the current language by ChangeAllLanguage (those the scene has).
    Ref<ui::Text> textTapToPlay, textButMission, textButChallenge, textButUpVideo, textButTopRun, textButHero,
        textButShop, textButOnline, textButApply, textButCancel, textFindOpponents, textTitleBonusFirst,
        textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;

    // ---- own state ----
    Vec2 startPos;
    Vec2 oldTap{-1000, -1000};
    float minSwipeDistY = 50, minSwipeDistX = 50;
    float originSwipeDistY = 50, originSwipeDistX = 50;
    bool firstSwipe = false;
    std::string oldSwipe;
    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;
    bool mesAniStart = false;
    float timeAniStart = 1;
    float runTimeAniStart = 0;
    Ref<GameObject> createEnemyLeft;
    Ref<GameObject> carPolice;
    Vec3 pointHeroTarget, pointEnemyLeftTarget;

    // ---- engine hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- operations ----
    void ResetGame();
    void CheckTapNow();
    void ClickPlayGame(bool playAudio);
    // Called by the scene at the end of the "TriPlay" transition.
    void StartMainGame();
    void InputButtonDown();
    void InputButtonUp();
    void InputButtonStay();
    void ShowMissionsChallenge();
    void ReCreateButtonItemBuys();
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    void ChangeAllLanguage();
    // The language box re-captions the main screen through this.
    void UpdateLanguages() override { ChangeAllLanguage(); }
    // Applies Modules::settings.valueSensitivity to the swipe thresholds: 50 keeps the scene's values, 100
    // takes 10 reference pixels off, 0 adds 10.
    void UpdateValueSensitivity() override;
    // Menu buttons used by the back key and the rate prompt.
    void ButtonSettingClick();
    // The mission and challenge buttons: open their boxes (through the missions service).
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonPauseGameClick();
    void ButtonRateClick();
    // The other menu buttons (page_main_game_menu.cpp).
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void Yinsi();
    void kefu();
    // The screen-recording buttons: no behaviour (the crash calls ButtonStopRecord).
    void ButtonRecord() {}
    void ButtonStopRecord() {}
    void ButtonUploadVideo(GameObject*) {}
    // Whether no dialog is open.
    bool CheckNoMessageShow() const;
    // The scene references this page needs that the scene did not set, and the dialogs and pages missing
    // the component the page calls on them, by field name. Empty for a correctly built scene.
    std::vector<std::string> MissingWiring() const;

    // The hero and the chaser of this run (null when there is none).
    IHeroController* hero() const;
    IEnemyController* enemy() const;

    // Delayed calls (public so the scene and tests can name them; keyed by member function).
    void ResetDoubleTap();
    void HideCarPolice();
    void CheckAvatarEnemy();
    void AudoHideChallenge();
    void ShowRateBox();
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();

  private:
    void HandOverToModules();
    void CreateCharacters();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    void StepStartIntro();
    void CreateButtonItemBuys();
    void CallButtonItemBuy(float pointX, float pointY, std::string_view iconButton, int totalTime,
                           std::string_view codeItem);
    void UpdateAvatarEnemy();
    void LoadImage(std::string_view url, Ref<ui::Image> target);
    PointerInput& input() const;

    int shownSkis_ = 0, shownKeys_ = 0;  // values for the delayed counter updates
};

}  // namespace qr
