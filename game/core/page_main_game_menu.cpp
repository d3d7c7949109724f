// The main screen's menu buttons that open the other pages and dialogs. Every one plays the button sound
// first.
#include "engine/core/game_object.h"
#include "game/core/page_main_game.h"
#include "game/core/pages_api.h"
#include "game/runner/get_free_item_box.h"
#include "game/state/host_calls.h"
#include "game/state/missions_service.h"
#include "game/state/modules.h"
#include "game/state/pages.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

void ButtonSound() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

// Shows a dialog, lets its component prepare it, then plays its opening.
template <class Box>
void OpenBox(const Ref<GameObject>& box, void (Box::*start)()) {
    GameObject* o = box.Get();
    if (!o) return;
    o->SetActive(true);
    if (Box* component = o->GetComponent<Box>()) (component->*start)();
    FireTrigger(*o, "TriOpen");
}

}  // namespace

void PageMainGame::ButtonRankingClick() {
    ButtonSound();
    OpenPage(containAchievement, containMainGame);
}

void PageMainGame::ButtonHeroClick() {
    ButtonSound();
    OpenPage(containHeroConstruct, containMainGame);
}

void PageMainGame::ButtonShopClick() {
    ButtonSound();
    OpenPage(containShopItem, containMainGame);
}

void PageMainGame::ButtonOnlineClick() {
    ButtonSound();
    OpenBox(findOpponentsBox, &IMessageFindOpponent::CallStart);
}

void PageMainGame::ButtonSkisMenuClick() {
    ButtonSound();
    OpenBox(getSkisBox, &CooldownBox::ShowMessageBox);
}

void PageMainGame::ButtonKeyMenuClick() {
    ButtonSound();
    OpenBox(getKeysBox, &CooldownBox::ShowMessageBox);
}

void PageMainGame::Yinsi() {
    ButtonSound();
    Modules::Service<IHostCalls>().YinSi();
}

void PageMainGame::kefu() {
    ButtonSound();
    Modules::Service<IHostCalls>().KeFu();
}

}  // namespace qr
