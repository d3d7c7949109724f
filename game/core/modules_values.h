// Every value of the shared state record with its initial value, in one struct, so that restoring the
// initial state (Modules::RestoreInitialValues) is one assignment and a new field cannot be left out.
// Code reads and writes these through the names on Modules (Modules::speedGame), never through this struct.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/core/status_game.h"
#include "game/economy/list_missions_class.h"

namespace qr {

class AudioClip;    // engine/audio
class AudioSource;  // engine/audio
using AudioClipHandle = std::shared_ptr<AudioClip>;

struct ModulesValues {
    // ---- Player progress (saved) ----
    int versionCode = 2;  // data version; a different saved version discards the saved track position
    int totalKey = 10;
    int totalCoin = 0;
    float totalScore = 100;  // best score
    int totalSkis = 5;       // hoverboards owned
    int totalScoreBooster = 0;
    int totalHeadStart = 0;
    std::string codeHeroUse = "001";
    std::string codeSkisUse = "001";
    std::vector<std::string> listHeroUnlock{"001"};
    std::vector<std::string> listSkisUnlock{"001"};
    int levelUpgradePower = 0;
    int levelUpgradeMagnet = 0;
    int levelUpgradeRocket = 0;
    int levelUpgradeXPoint = 0;
    int levelUpgradeCable = 0;
    int levelUpgradeSkis = 0;
    std::string bonusFacebook = "No";  // "Yes" once the social log-in reward was paid
    int coinMaxInvite = 5000;          // invite coins still obtainable today
    int clickRate = 0;                 // 1 once the rating page was opened
    std::string gameGuide = "YES";     // "YES" while the swipe tutorial is still to be played
    int bonusFirst = 0;
    int bonusWin = 0;
    int totalWin = 0;
    std::string namePlayOnline;
    std::string nameRoomOnline;
    int indexTypeTerrain = 0;  // saved track position: scene index
    int indexRunTerrain = 0;   // saved track position: segment index
    float pointRunTerrain = 0;
    float pointHeroTerrain = 0;
    std::string listCodeTerrain;  // segment codes on the track, nearest first, joined by ";"
    std::string dataMissionsUse;
    std::string dataChallengeUse;
    std::string dataMissionsOld;
    std::string dataChallengeOld;
    int totalUseGame = 0;  // launches, at most 1000

    // ---- Settings (saved) ----
    int indexLanguage = 0;
    int autoCheckLang = 1;  // 1 until the system language has been adopted once
    int volumeBackground = 1;
    int volumeAction = 1;
    int reducedEffect = 0;  // 0 high, 1 medium, 2 low
    int skyEffect = 0;
    int valueSensitivity = 60;
    int countryEnemy = 1;  // rivals from the player's country (1) or from friends (0)
    int curvedWorld = 1;

    // ---- The run in progress ----
    StatusGame statusGame = StatusGame::menu;
    float speedGame = 0.78f;
    float speedAddMoreUse = 1;
    int coinPlayer = 0;
    float scorePlayer = 0;
    int xPointPlayer = 1;
    int numberXpoint = 1;
    int timeSaveMe = 0;  // revivals used; the next costs 2^timeSaveMe keys
    int totalMysteryBox = 0;
    bool useSkis = false;
    bool usePower = false;
    bool useMagnet = false;
    bool useRocket = false;
    bool useJumper = false;
    bool useXPoint = false;
    bool useCable = false;
    bool useBonus = false;
    bool startBonusRoad = false;
    bool allowUseHoverbike = true;
    int distanceEnemy = 1;  // police chaser: 2 far, 1 near, 0 caught
    int stepGuide = 0;
    bool showScorePlay = false;
    bool autoTapPlay = false;
    bool runAffterDownBonus = false;
    bool runGameOverEffect = false;
    bool getPointFirst = false;
    float totalScoreNow = 0;  // score of the next rival to beat
    bool startViewOnline = false;
    std::string nextPageOpenBox = "ShowAchievement";
    bool newMissions = false;
    bool newChallenge = false;
    float pitchCoin = 0.95f;
    float oldTime = 0;
    float oldTimePlayCoin = 0;
    int oldTypeMessage = 2;

    // ---- Missions and challenges ----
    int indexItemMissions = 0;
    int totalItemMissions = 0;
    int runItemMissions = 0;
    int indexBonusMissions = 0;
    int totalBonusMissions = 0;
    std::vector<std::string> listTextRequire;
    std::vector<std::string> listTextColect;
    int indexBonusChallenge = 0;
    int totalBonusChallenge = 0;
    bool autoGetMissions = true;
    bool autoGetChallenge = true;
    std::string dataMissionsNew;
    std::string dataChallengeNew;

    // ---- Online race ----
    std::vector<std::string> listNamePlayer;  // index 0 is the room's master
    int winNow = 0;
    int loseNow = 0;
    int failNow = 0;

    // ---- Social ----
    std::string fbID = "Null";
    std::string fbName = "Null";
    std::string fbLinkAvatar = "Null";
    std::string fbMyAvatar;     // sprite name of the player's own picture; empty when none
    std::string fbEnemyAvatar;  // sprite name of the opponent's picture; empty when none
    std::vector<std::string> fbAvatarEnemy;
    std::vector<std::string> fbNameEnemy;
    std::vector<float> fbHighScore;

    // ---- Tuning (set once at start) ----
    float maxSpeedGame = 1.5f;
    float moreSpeedAni = 0;
    float maxSpeedAni = 1.75f;
    Vec2 timeUseSkis{10, 12};
    Vec2 timeUsePower{5, 10};
    Vec2 timeUseMagnet{5, 10};
    Vec2 timeUseRocket{5, 10};
    Vec2 timeUseXPoint{5, 10};
    Vec2 timeUseCable{5, 10};
    int maxLevelItem = 10;
    float timeAddPerLevel = 3;
    int maxHoverboard = 9999;
    int maxHeadstart = 10;
    int maxScorebooster = 7;
    int timeFarEnemy = 5;
    float speedSlowCollider = 0;
    float speedAddUseRocket = 2;
    float rangeReborn = 100;
    float rangeRunObj = 100;
    float rangeShowCoin = 50;
    float rangeTakeOff = 30;
    float rangeHireBack = 10;
    float timeShowChest = 1.5f;
    int coinBonusInvite = 300;
    float requestTime = 0.1f;
    float maxTime = 10;
    Vec2 numberSkisBonus{1, 3};
    Vec2 numberKeyBonus{1, 2};
    Vec2 KTCScenes{480, 800};
    float maxPitchCoin = 0.95f;
    float minPitchCoin = 0.75f;
    float numChangePith = 0.04f;
    std::string codeSkisReward = "002";
    std::string codeHeroReward = "002";
    Color colorListLine{0.921569f, 0.921569f, 0.921569f, 1};
    std::string itemBonusViewAds =
        "Skis";  // what the next rewarded video grants: "Skis", "Key", "DoubleCoins"

    // ---- Server addresses (settings; SetServerAddresses fills them from the two base addresses) ----
    std::string linkPost = "PostScoreQR.php";
    std::string linkGet = "GetScoreQR.php";
    std::string linkGetCountry = "GetScoreCountryQR.php";
    std::string linkGetDataMultiplayer = "GetDataMultiplayerQR.php";
    std::string linkGetMissions = "GetMissions.php";
    std::string linkGetChallenge = "GetChallenge.php";
    std::string linkChange = "Others/ChangeLink.php";
    std::string linkIconGame = "Others/Icons/IconTumblewick.png";
    std::string linkStoreGame = "?index=0";

    // ---- Scene references (handed over at start-up; never owned here) ----
    Ref<GameObject> containMainGame;
    Ref<GameObject> containHeroConstruct;
    Ref<GameObject> containAchievement;
    Ref<GameObject> containShopItem;
    Ref<GameObject> containHighScore;
    Ref<GameObject> containOpenBox;
    Ref<ui::Text> textCoinPlay;
    Ref<ui::Text> textScorePlay;
    Ref<ui::Text> textXPointPlay;
    Ref<ui::Text> textHighScore;
    Ref<GameObject> containMesItems;   // item timer panels
    Ref<GameObject> containButtonBuy;  // in-run consumable buttons
    Ref<GameObject> containEffectAddPoint;
    std::string panelShowEatItemsLeft;   // template name
    std::string panelShowEatItemsRight;  // template name
    std::string panelEffectAddPoint;     // template name
    Ref<GameObject> panelHighScoreNow;
    Ref<GameObject> panelViewEnemy;
    Ref<GameObject> panelGameGuide;
    Ref<GameObject> panelMissions;
    Ref<GameObject> panelChallenge;
    Ref<GameObject> panelBonus;
    Ref<GameObject> panelCrackGlass;
    Ref<GameObject> panelBGEffectBonus;
    Ref<GameObject> panelTextEffectBonus;
    Ref<GameObject> panelTextEffectWinLose;
    Ref<GameObject> parentResultOnline;
    Ref<GameObject> panelFakeCity;
    Ref<GameObject> mesSaveMeBox;
    Ref<GameObject> mesNotEnoughKey;
    Ref<GameObject> bonusFirstBox;
    Ref<GameObject> resultOnlineBox;
    Ref<GameObject> parSpeedFly;
    Ref<GameObject> parReborn;
    Ref<GameObject> parSkisCollider;
    Ref<GameObject> itemShoeLeft;
    Ref<GameObject> itemShoeRight;
    Ref<GameObject> itemMagnet;
    Ref<GameObject> itemRocket;
    Ref<GameObject> itemCable;
    Ref<GameObject> mainCharacter;           // the hero of the current run
    std::vector<std::string> listHeroUse;    // character template names, display order
    std::vector<std::string> listSkisUse;    // hoverboard template names, display order
    std::vector<std::string> listIconItem;   // sprite names: 0 hoverboard, 1 sneakers, 2 magnet, 3 jetpack, 4
                                             // multiplier, 5 hoverbike
    std::vector<std::string> listIconBonus;  // sprite names by reward kind
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    std::string iconHeadStart;
    std::string iconScoreBooster;
    std::string iconAvatarNull;
    std::vector<Ref<AudioSource>> audioSource;  // the sound-effect voices
    Ref<GameObject> listResources;
    Ref<GameObject> poolTerrains;
    Ref<GameObject> poolOthers;
    Ref<GameObject> networkManager;

    // ---- Sound clips ----
    AudioClipHandle audioBackgrond;
    AudioClipHandle audioRoadBonus;
    AudioClipHandle audioButton;
    AudioClipHandle audioTapPlay;
    AudioClipHandle audioOpenBox;
    AudioClipHandle audioSwipeMove;
    AudioClipHandle audioSwipeUp;
    AudioClipHandle audioSwipeDown;
    AudioClipHandle audioUpSkis;
    AudioClipHandle audioCollider;
    AudioClipHandle audioColliderDie;
    AudioClipHandle audioSurprise;
    AudioClipHandle audioShowMessage;
    AudioClipHandle audioRocket;
    AudioClipHandle audioCable;
    AudioClipHandle audioTrapoline;
    AudioClipHandle audioBrokenGlass;
    AudioClipHandle audioParReborn;
    AudioClipHandle audioParColSkis;
    AudioClipHandle audioBonusText;
    AudioClipHandle audioEatBonusBox;
    AudioClipHandle audioPoStart;
    AudioClipHandle audioPoNear;
    AudioClipHandle audioPoFar;
};

}  // namespace qr
