// Modules: the game's one process-wide state record. Every subsystem reads and writes its values directly
// (Modules::speedGame, Modules::totalCoin) and calls its shared helpers (item durations, sounds, popups,
// timer panels). The values live in ModulesValues; the names below are references into it.
//
// Wiring: the scene sets Modules::world (the clocks, the random generator and template instancing come
// from it) and hands over its objects; the app points SaveLoadData at the key-value store. Hooks into code
// that lives elsewhere are in game/core/seams.h. Everything runs on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/core/modules_values.h"
#include "game/core/status_game.h"
#include "game/core/type_items.h"
#include "game/platform/device_info.h"

namespace qr {

class World;
class GameObject;
class Transform;

class Modules {
  public:
    // All values, initial until the store and the scene fill them.
    static inline ModulesValues values;
    // The world the game runs in; set by the scene before any run. Null in plain unit tests: then the
    // clock reads 0, the fixed step is 0.02 s and nothing is instantiated.
    static inline World* world = nullptr;

    // Puts every value back to its initial value (and the store's scrambling key to its built-in one).
    // Scene references become null. The world and the seams are wiring and stay.
    static void RestoreInitialValues();

    // ---- Run lifecycle ----
    // The main screen's reset before every run.
    static void ResetGame();
    // Continues a run after a paid revival: score, coins, multiplier and speed are kept.
    static void RebornGame();
    // Locks or unlocks the head-start button (it launches the hoverbike).
    static void SetAllowHoverbike(bool valueSet);

    // ---- End of a run, revival and in-run banners (game/core/run_end.cpp) ----
    // Banks the coins, records a new best score, saves the track position and opens the next page.
    static void HandleGameOver();
    // Pays 2^timeSaveMe keys and revives the runner; false (nothing changed) when the keys do not suffice.
    static bool HandleReborn();
    // The one-time bonus of the first run that ends without a revival: 5000 coins and a board.
    static void ShowBonusFirst();
    // The bonus-road banner (the streamer shows it with kind 2).
    static void ShowMessageBonusRoad(int typeMessage);
    // The online race banner: typeMessage 0 win, 1 loss; a title and valueBonus ≥ 1 pay valueBonus coins.
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
    // Pays a reward (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters) and shows it on
    // panelBonus. pointShow is not used.
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, Vec3 pointShow);

    // ---- Helpers ----
    // (minimum, maximum) duration in seconds of a power-up at its upgrade level.
    static Vec2 GetTimeItemUse(TypeItems codeItem);
    // Fixed physics steps in that many seconds, rounded up.
    static int SecondsToTimePerFrame(int seconds);
    // Digits to a number with no sign and no validation: each character adds (code − '0'). Wraps on overflow.
    static int IntParseFast(std::string_view value);
    // Depth-first, pre-order search of obj's descendants (not obj) for a name; null when none.
    static GameObject* GetChildObject(Ref<GameObject> obj, std::string_view name);
    // Sets the named layer on parent and, if asked, on every descendant. An unknown name changes nothing.
    static void SetLayer(Ref<GameObject> parent, std::string_view layerName, bool includeChildren);
    // Enables or disables every renderer under tran, skipping children named in nameStop with their subtree.
    static void SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop, bool status);
    // A "+points" popup from the panelEffectAddPoint template, destroyed after timeDestroy seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, Vec3 location, Ref<GameObject> parent,
                                        float timeDestroy);
    // Shows, or restarts, the countdown panel of an active power-up. icon: sprite name.
    static void SetPanelShowItem(TypeItems codeItem, const std::string& icon);
    // Slot for a new timer panel given the slots taken (the left column is kept free while consumables show).
    static int ChoosePanelSlot(std::vector<int> takenSlots, bool leftColumnBusy);

    // ---- Props on a character's bones (game/economy/item_add_hero.cpp) ----
    // Attaches a copy of the template itemAdd, named nameItem, to the bone its ItemAddHero record for
    // codeBody names (first descendant of tran with that name); autoScale applies the record's scale
    // factors. Null, and nothing attached, without a record, a bone or the template.
    static GameObject* SetModelUseItem(GameObject& tran, std::string_view codeBody, std::string_view itemAdd,
                                       std::string_view nameItem, bool autoScale);
    // Destroys the first descendant of tran named nameItem, if any.
    static void RemoveModelUseItem(GameObject& tran, std::string_view nameItem);
    // Hides the first descendant of tran named nameItem and returns it; null when there is none.
    static GameObject* HideModelUseItem(GameObject& tran, std::string_view nameItem);

    // ---- Sound ----
    // A one-shot on a free voice; coin sounds are rate-limited and rise in pitch in a quick series.
    static void PlayAudioClipFree(const AudioClipHandle& audio, bool typeCoin);
    // Music: loops the clip on tran's object at the music volume.
    static void PlayAudioClipLoop(const AudioClipHandle& audio, Transform* tran);

    // ---- Saved date-times (plain integer entries "<firstSave>Year" ... "<firstSave>Second") ----
    static void SaveNewDateTime(std::string_view firstSave);
    // The saved moment; a missing part reads as that part of now, an impossible date as now.
    static LocalDateTime LoadOldDateTime(std::string_view firstSave);

    // ---- Missions and challenges (their controllers connect gameSeams.systems) ----
    static void ResetMissions();
    static void ResetChallenge();

    // ---- Server addresses: each base uses http and ends with "/" (one is added when missing) ----
    static void SetServerAddresses(std::string_view scoreServerBase, std::string_view promotionServerBase);

    // ---- Saved state (game/economy/modules_store.cpp) ----
    // Reads every saved value at start-up, adopts the system language on first launch, detects a new day
    // and discards an outdated track position.
    static void LoadDataSave();
    // Computes and saves the track position from the running streamer (game/track/track_position.cpp).
    static void UpdateIndexRunTerrain();
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveBonusFacebook();
    static void SaveCheckLanguage();
    static void SaveCheckInviteFB();
    static void SaveRateGame();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusWinFirst();
    // The eight settings keys, language first (as its short code).
    static void SaveSettingValue();

    // ---- The values, by name ----
    // ---- Player progress (saved) ----
    static inline int& versionCode = values.versionCode;
    static inline int& totalKey = values.totalKey;
    static inline int& totalCoin = values.totalCoin;
    static inline float& totalScore = values.totalScore;
    static inline int& totalSkis = values.totalSkis;
    static inline int& totalScoreBooster = values.totalScoreBooster;
    static inline int& totalHeadStart = values.totalHeadStart;
    static inline std::string& codeHeroUse = values.codeHeroUse;
    static inline std::string& codeSkisUse = values.codeSkisUse;
    static inline std::vector<std::string>& listHeroUnlock = values.listHeroUnlock;
    static inline std::vector<std::string>& listSkisUnlock = values.listSkisUnlock;
    static inline int& levelUpgradePower = values.levelUpgradePower;
    static inline int& levelUpgradeMagnet = values.levelUpgradeMagnet;
    static inline int& levelUpgradeRocket = values.levelUpgradeRocket;
    static inline int& levelUpgradeXPoint = values.levelUpgradeXPoint;
    static inline int& levelUpgradeCable = values.levelUpgradeCable;
    static inline int& levelUpgradeSkis = values.levelUpgradeSkis;
    static inline std::string& bonusFacebook = values.bonusFacebook;
    static inline int& coinMaxInvite = values.coinMaxInvite;
    static inline int& clickRate = values.clickRate;
    static inline std::string& gameGuide = values.gameGuide;
    static inline int& bonusFirst = values.bonusFirst;
    static inline int& bonusWin = values.bonusWin;
    static inline int& totalWin = values.totalWin;
    static inline std::string& namePlayOnline = values.namePlayOnline;
    static inline std::string& nameRoomOnline = values.nameRoomOnline;
    static inline int& indexTypeTerrain = values.indexTypeTerrain;
    static inline int& indexRunTerrain = values.indexRunTerrain;
    static inline float& pointRunTerrain = values.pointRunTerrain;
    static inline float& pointHeroTerrain = values.pointHeroTerrain;
    static inline std::string& listCodeTerrain = values.listCodeTerrain;
    static inline std::string& dataMissionsUse = values.dataMissionsUse;
    static inline std::string& dataChallengeUse = values.dataChallengeUse;
    static inline std::string& dataMissionsOld = values.dataMissionsOld;
    static inline std::string& dataChallengeOld = values.dataChallengeOld;
    static inline int& totalUseGame = values.totalUseGame;

    // ---- Settings (saved) ----
    static inline int& indexLanguage = values.indexLanguage;
    static inline int& autoCheckLang = values.autoCheckLang;
    static inline int& volumeBackground = values.volumeBackground;
    static inline int& volumeAction = values.volumeAction;
    static inline int& reducedEffect = values.reducedEffect;
    static inline int& skyEffect = values.skyEffect;
    static inline int& valueSensitivity = values.valueSensitivity;
    static inline int& countryEnemy = values.countryEnemy;
    static inline int& curvedWorld = values.curvedWorld;

    // ---- The run in progress ----
    static inline StatusGame& statusGame = values.statusGame;
    static inline float& speedGame = values.speedGame;
    static inline float& speedAddMoreUse = values.speedAddMoreUse;
    static inline int& coinPlayer = values.coinPlayer;
    static inline float& scorePlayer = values.scorePlayer;
    static inline int& xPointPlayer = values.xPointPlayer;
    static inline int& numberXpoint = values.numberXpoint;
    static inline int& timeSaveMe = values.timeSaveMe;
    static inline int& totalMysteryBox = values.totalMysteryBox;
    static inline bool& useSkis = values.useSkis;
    static inline bool& usePower = values.usePower;
    static inline bool& useMagnet = values.useMagnet;
    static inline bool& useRocket = values.useRocket;
    static inline bool& useJumper = values.useJumper;
    static inline bool& useXPoint = values.useXPoint;
    static inline bool& useCable = values.useCable;
    static inline bool& useBonus = values.useBonus;
    static inline bool& startBonusRoad = values.startBonusRoad;
    static inline bool& allowUseHoverbike = values.allowUseHoverbike;
    static inline int& distanceEnemy = values.distanceEnemy;
    static inline int& stepGuide = values.stepGuide;
    static inline bool& showScorePlay = values.showScorePlay;
    static inline bool& autoTapPlay = values.autoTapPlay;
    static inline bool& runAffterDownBonus = values.runAffterDownBonus;
    static inline bool& runGameOverEffect = values.runGameOverEffect;
    static inline bool& getPointFirst = values.getPointFirst;
    static inline float& totalScoreNow = values.totalScoreNow;
    static inline bool& startViewOnline = values.startViewOnline;
    static inline std::string& nextPageOpenBox = values.nextPageOpenBox;
    static inline bool& newMissions = values.newMissions;
    static inline bool& newChallenge = values.newChallenge;
    static inline float& pitchCoin = values.pitchCoin;
    static inline float& oldTime = values.oldTime;
    static inline float& oldTimePlayCoin = values.oldTimePlayCoin;
    static inline int& oldTypeMessage = values.oldTypeMessage;

    // ---- Missions and challenges ----
    static inline int& indexItemMissions = values.indexItemMissions;
    static inline int& totalItemMissions = values.totalItemMissions;
    static inline int& runItemMissions = values.runItemMissions;
    static inline int& indexBonusMissions = values.indexBonusMissions;
    static inline int& totalBonusMissions = values.totalBonusMissions;
    static inline std::vector<std::string>& listTextRequire = values.listTextRequire;
    static inline std::vector<std::string>& listTextColect = values.listTextColect;
    static inline int& indexBonusChallenge = values.indexBonusChallenge;
    static inline int& totalBonusChallenge = values.totalBonusChallenge;
    static inline bool& autoGetMissions = values.autoGetMissions;
    static inline bool& autoGetChallenge = values.autoGetChallenge;
    static inline std::string& dataMissionsNew = values.dataMissionsNew;
    static inline std::string& dataChallengeNew = values.dataChallengeNew;

    // ---- Online race ----
    static inline std::vector<std::string>& listNamePlayer = values.listNamePlayer;
    static inline int& winNow = values.winNow;
    static inline int& loseNow = values.loseNow;
    static inline int& failNow = values.failNow;

    // ---- Social ----
    static inline std::string& fbID = values.fbID;
    static inline std::string& fbName = values.fbName;
    static inline std::string& fbLinkAvatar = values.fbLinkAvatar;
    static inline std::string& fbMyAvatar = values.fbMyAvatar;
    static inline std::string& fbEnemyAvatar = values.fbEnemyAvatar;
    static inline std::vector<std::string>& fbAvatarEnemy = values.fbAvatarEnemy;
    static inline std::vector<std::string>& fbNameEnemy = values.fbNameEnemy;
    static inline std::vector<float>& fbHighScore = values.fbHighScore;

    // ---- Tuning (set once at start) ----
    static inline float& maxSpeedGame = values.maxSpeedGame;
    static inline float& moreSpeedAni = values.moreSpeedAni;
    static inline float& maxSpeedAni = values.maxSpeedAni;
    static inline Vec2& timeUseSkis = values.timeUseSkis;
    static inline Vec2& timeUsePower = values.timeUsePower;
    static inline Vec2& timeUseMagnet = values.timeUseMagnet;
    static inline Vec2& timeUseRocket = values.timeUseRocket;
    static inline Vec2& timeUseXPoint = values.timeUseXPoint;
    static inline Vec2& timeUseCable = values.timeUseCable;
    static inline int& maxLevelItem = values.maxLevelItem;
    static inline float& timeAddPerLevel = values.timeAddPerLevel;
    static inline int& maxHoverboard = values.maxHoverboard;
    static inline int& maxHeadstart = values.maxHeadstart;
    static inline int& maxScorebooster = values.maxScorebooster;
    static inline int& timeFarEnemy = values.timeFarEnemy;
    static inline float& speedSlowCollider = values.speedSlowCollider;
    static inline float& speedAddUseRocket = values.speedAddUseRocket;
    static inline float& rangeReborn = values.rangeReborn;
    static inline float& rangeRunObj = values.rangeRunObj;
    static inline float& rangeShowCoin = values.rangeShowCoin;
    static inline float& rangeTakeOff = values.rangeTakeOff;
    static inline float& rangeHireBack = values.rangeHireBack;
    static inline float& timeShowChest = values.timeShowChest;
    static inline int& coinBonusInvite = values.coinBonusInvite;
    static inline float& requestTime = values.requestTime;
    static inline float& maxTime = values.maxTime;
    static inline Vec2& numberSkisBonus = values.numberSkisBonus;
    static inline Vec2& numberKeyBonus = values.numberKeyBonus;
    static inline Vec2& KTCScenes = values.KTCScenes;
    static inline float& maxPitchCoin = values.maxPitchCoin;
    static inline float& minPitchCoin = values.minPitchCoin;
    static inline float& numChangePith = values.numChangePith;
    static inline std::string& codeSkisReward = values.codeSkisReward;
    static inline std::string& codeHeroReward = values.codeHeroReward;
    static inline Color& colorListLine = values.colorListLine;
    static inline std::string& itemBonusViewAds = values.itemBonusViewAds;

    // ---- Server addresses (settings; SetServerAddresses fills them from the two base addresses) ----
    static inline std::string& linkPost = values.linkPost;
    static inline std::string& linkGet = values.linkGet;
    static inline std::string& linkGetCountry = values.linkGetCountry;
    static inline std::string& linkGetDataMultiplayer = values.linkGetDataMultiplayer;
    static inline std::string& linkGetMissions = values.linkGetMissions;
    static inline std::string& linkGetChallenge = values.linkGetChallenge;
    static inline std::string& linkChange = values.linkChange;
    static inline std::string& linkIconGame = values.linkIconGame;
    static inline std::string& linkStoreGame = values.linkStoreGame;

    // ---- Scene references (handed over at start-up; never owned here) ----
    static inline Ref<GameObject>& containMainGame = values.containMainGame;
    static inline Ref<GameObject>& containHeroConstruct = values.containHeroConstruct;
    static inline Ref<GameObject>& containAchievement = values.containAchievement;
    static inline Ref<GameObject>& containShopItem = values.containShopItem;
    static inline Ref<GameObject>& containHighScore = values.containHighScore;
    static inline Ref<GameObject>& containOpenBox = values.containOpenBox;
    static inline Ref<ui::Text>& textCoinPlay = values.textCoinPlay;
    static inline Ref<ui::Text>& textScorePlay = values.textScorePlay;
    static inline Ref<ui::Text>& textXPointPlay = values.textXPointPlay;
    static inline Ref<ui::Text>& textHighScore = values.textHighScore;
    static inline Ref<GameObject>& containMesItems = values.containMesItems;
    static inline Ref<GameObject>& containButtonBuy = values.containButtonBuy;
    static inline Ref<GameObject>& containEffectAddPoint = values.containEffectAddPoint;
    static inline std::string& panelShowEatItemsLeft = values.panelShowEatItemsLeft;
    static inline std::string& panelShowEatItemsRight = values.panelShowEatItemsRight;
    static inline std::string& panelEffectAddPoint = values.panelEffectAddPoint;
    static inline Ref<GameObject>& panelHighScoreNow = values.panelHighScoreNow;
    static inline Ref<GameObject>& panelViewEnemy = values.panelViewEnemy;
    static inline Ref<GameObject>& panelGameGuide = values.panelGameGuide;
    static inline Ref<GameObject>& panelMissions = values.panelMissions;
    static inline Ref<GameObject>& panelChallenge = values.panelChallenge;
    static inline Ref<GameObject>& panelBonus = values.panelBonus;
    static inline Ref<GameObject>& panelCrackGlass = values.panelCrackGlass;
    static inline Ref<GameObject>& panelBGEffectBonus = values.panelBGEffectBonus;
    static inline Ref<GameObject>& panelTextEffectBonus = values.panelTextEffectBonus;
    static inline Ref<GameObject>& panelTextEffectWinLose = values.panelTextEffectWinLose;
    static inline Ref<GameObject>& parentResultOnline = values.parentResultOnline;
    static inline Ref<GameObject>& panelFakeCity = values.panelFakeCity;
    static inline Ref<GameObject>& mesSaveMeBox = values.mesSaveMeBox;
    static inline Ref<GameObject>& mesNotEnoughKey = values.mesNotEnoughKey;
    static inline Ref<GameObject>& bonusFirstBox = values.bonusFirstBox;
    static inline Ref<GameObject>& resultOnlineBox = values.resultOnlineBox;
    static inline Ref<GameObject>& parSpeedFly = values.parSpeedFly;
    static inline Ref<GameObject>& parReborn = values.parReborn;
    static inline Ref<GameObject>& parSkisCollider = values.parSkisCollider;
    static inline Ref<GameObject>& itemShoeLeft = values.itemShoeLeft;
    static inline Ref<GameObject>& itemShoeRight = values.itemShoeRight;
    static inline Ref<GameObject>& itemMagnet = values.itemMagnet;
    static inline Ref<GameObject>& itemRocket = values.itemRocket;
    static inline Ref<GameObject>& itemCable = values.itemCable;
    static inline Ref<GameObject>& mainCharacter = values.mainCharacter;
    static inline std::vector<std::string>& listHeroUse = values.listHeroUse;
    static inline std::vector<std::string>& listSkisUse = values.listSkisUse;
    static inline std::vector<std::string>& listIconItem = values.listIconItem;
    static inline std::vector<std::string>& listIconBonus = values.listIconBonus;
    static inline std::vector<ListMissionsClass>& listMissions = values.listMissions;
    static inline std::vector<ListChallengeClass>& listChallenge = values.listChallenge;
    static inline std::string& iconHeadStart = values.iconHeadStart;
    static inline std::string& iconScoreBooster = values.iconScoreBooster;
    static inline std::string& iconAvatarNull = values.iconAvatarNull;
    static inline std::vector<Ref<AudioSource>>& audioSource = values.audioSource;
    static inline Ref<GameObject>& listResources = values.listResources;
    static inline Ref<GameObject>& poolTerrains = values.poolTerrains;
    static inline Ref<GameObject>& poolOthers = values.poolOthers;
    static inline Ref<GameObject>& networkManager = values.networkManager;

    // ---- Sound clips ----
    static inline AudioClipHandle& audioBackgrond = values.audioBackgrond;
    static inline AudioClipHandle& audioRoadBonus = values.audioRoadBonus;
    static inline AudioClipHandle& audioButton = values.audioButton;
    static inline AudioClipHandle& audioTapPlay = values.audioTapPlay;
    static inline AudioClipHandle& audioOpenBox = values.audioOpenBox;
    static inline AudioClipHandle& audioSwipeMove = values.audioSwipeMove;
    static inline AudioClipHandle& audioSwipeUp = values.audioSwipeUp;
    static inline AudioClipHandle& audioSwipeDown = values.audioSwipeDown;
    static inline AudioClipHandle& audioUpSkis = values.audioUpSkis;
    static inline AudioClipHandle& audioCollider = values.audioCollider;
    static inline AudioClipHandle& audioColliderDie = values.audioColliderDie;
    static inline AudioClipHandle& audioSurprise = values.audioSurprise;
    static inline AudioClipHandle& audioShowMessage = values.audioShowMessage;
    static inline AudioClipHandle& audioRocket = values.audioRocket;
    static inline AudioClipHandle& audioCable = values.audioCable;
    static inline AudioClipHandle& audioTrapoline = values.audioTrapoline;
    static inline AudioClipHandle& audioBrokenGlass = values.audioBrokenGlass;
    static inline AudioClipHandle& audioParReborn = values.audioParReborn;
    static inline AudioClipHandle& audioParColSkis = values.audioParColSkis;
    static inline AudioClipHandle& audioBonusText = values.audioBonusText;
    static inline AudioClipHandle& audioEatBonusBox = values.audioEatBonusBox;
    static inline AudioClipHandle& audioPoStart = values.audioPoStart;
    static inline AudioClipHandle& audioPoNear = values.audioPoNear;
    static inline AudioClipHandle& audioPoFar = values.audioPoFar;
};

}  // namespace qr
