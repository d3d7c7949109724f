/*
 * Draws the room panel from two sources: the network client gives the room's name and who is
 * master, and Modules::race.listNamePlayer gives the players. The panel keeps no copy of either,
 * so a change shows only when UpdateStatus runs again. Its buttons pass straight to
 * NetworkMagnager.
 */
#include "game/race/message_room.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/race/network_magnager.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

void SetText(const Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) t->SetText(std::move(value));
}

void SetUsable(const Ref<ui::Button>& button, bool usable) {
    if (ui::Button* b = button.Get()) b->interactable = usable;
}

}  // namespace

NetworkMagnager* MessageRoom::manager() const {
    GameObject* o = Modules::scene.networkManager.Get();
    return o ? o->GetComponent<NetworkMagnager>() : nullptr;
}

void MessageRoom::CallStart() {
    gameObject()->SetActive(true);
    FireTrigger(*gameObject(), "TriOpen");
    UpdateStatus();
}

void MessageRoom::UpdateStatus() {
    NetworkMagnager* room = manager();
    const std::string name = room ? room->client().RoomName() : std::string();
    const std::vector<std::string>& names = Modules::race.listNamePlayer;
    // An empty list, as before the master's list arrives, is drawn like a room with one player.
    if (names.size() <= 1) {
        SetText(textTitle, name + " (1/2)");
        SetText(textCompetitor, "COMPETITOR");
        SetUsable(buttonKick, false);
        SetUsable(buttonStart, false);
        return;
    }
    SetText(textTitle, name + " (2/2)");
    const bool master = room && room->client().IsMaster();
    // The list has the master first, so the master's opponent is names[1] and the other player's
    // is names[0]. Without a manager, master is false and both buttons stay off.
    SetText(textCompetitor, master ? names[1] : names[0]);
    SetUsable(buttonKick, master);
    SetUsable(buttonStart, master);
}

void MessageRoom::ButtonKickClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (NetworkMagnager* room = manager()) room->KickPlayer();
}

void MessageRoom::ButtonStartClick() {
    if (NetworkMagnager* room = manager()) room->StartGame();
}

void MessageRoom::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (NetworkMagnager* room = manager()) room->CancelRoom();
    FireTrigger(*gameObject(), "TriClose");
}

// NetworkMagnager calls this when the room is reset and when the race starts; it hides the panel
// at once, without the closing trigger.
void MessageRoom::HideBox() {
    gameObject()->SetActive(false);
}

}  // namespace qr
