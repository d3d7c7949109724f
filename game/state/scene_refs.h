// SceneRefs: the scene objects every subsystem reaches: pages, HUD texts, panels, dialogs, effects, prop
// models, templates and icon lists. The main screen and the resource list hand them over when their scene
// starts; they are never owned here (the scene destroys them, and a destroyed one reads as null).
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/state/list_missions_class.h"

namespace qr {

class AudioSource;  // engine/audio

struct SceneRefs {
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
};

}  // namespace qr
