/*
 * Runs the quick-match search as a chain of one-shot timed calls around the network manager's
 * client. CallStart resets the search state and enters CheckRooms, which arms itself again each
 * second until the room is full and then hands over to RunCountTime. That one arms itself until
 * the count reaches 0, or hands back to CheckRooms when the room is no longer full. Once isClose
 * is set, both timed methods return without arming anything.
 */
#include "game/race/message_find_opponent.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/message_network.h"
#include "game/race/network_magnager.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

constexpr float kCheckSeconds = 1.0f;
constexpr float kCountSeconds = 1.0f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// An empty sprite name means no picture, and the null-avatar icon takes its place.
void ShowAvatar(const Ref<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* i = image.Get()) i->sprite = sprite.empty() ? Modules::scene.iconAvatarNull : sprite;
}

}  // namespace

// Looked up afresh on each call; null when the scene has no manager object or the object lacks the
// component, so callers test it.
NetworkMagnager* MessageFindOpponent::manager() const {
    GameObject* o = Modules::scene.networkManager.Get();
    return o ? o->GetComponent<NetworkMagnager>() : nullptr;
}

void MessageFindOpponent::CallStart() {
    // A new search: whatever the last opening left running stops here.
    CancelInvoke();
    NetworkMagnager* room = manager();
    if (room) room->ConnectIfNeeded();
    // Cleared before UpdateAvatarEnemy reads it, so a new search does not open with the last
    // opponent's picture.
    Modules::social.fbEnemyAvatar.clear();
    ShowAvatar(myAvatar, Modules::social.fbMyAvatar);
    UpdateAvatarEnemy();
    Show(iconLoading, true);
    if (ui::Text* count = numLoading.Get()) count->gameObject()->SetActive(false);
    countTime = 3;
    randomRoom = false;
    isClose = false;
    // Comes after the resets: CheckRooms returns at once while isClose is still true, and asks for
    // no room while randomRoom is.
    CheckRooms();
}

void MessageFindOpponent::UpdateAvatarEnemy() {
    ShowAvatar(enemyAvatar, Modules::social.fbEnemyAvatar);
}

void MessageFindOpponent::CheckRooms() {
    NetworkMagnager* room = manager();
    if (!room || isClose) return;
    IMultiplayerClient& client = room->client();
    if (!client.InRoom()) {
        if (client.State() == MultiplayerState::disconnected) {
            room->ConnectIfNeeded();  // the service was not there; try again
        } else if (client.InLobby() && !randomRoom) {
            // Set before the request, so that its answers are handled as quick-match ones. If the
            // request returns false, randomRoom stays false and the next tick asks again.
            room->SetRequester(NetworkMagnager::Requester::quickMatch);
            // One step on the service: a room with a free seat, or a new one (two players searching at the
            // same moment meet instead of each waiting in a room of their own).
            randomRoom = client.JoinRandomOrCreate(NetworkMagnager::kMaxPlayers);
        }
    } else if (client.PlayerCount() == NetworkMagnager::kMaxPlayers) {
        room->SyncAvatar();
        Show(iconLoading, false);
        if (ui::Text* count = numLoading.Get()) {
            count->gameObject()->SetActive(true);
            count->SetText(std::to_string(countTime));
        }
        // The return below skips the CheckRooms call at the end; with both armed, the next check
        // would find the room full and begin a second countdown.
        Invoke(&MessageFindOpponent::RunCountTime, kCountSeconds);
        return;
    }
    Invoke(&MessageFindOpponent::CheckRooms, kCheckSeconds);
}

void MessageFindOpponent::RunCountTime() {
    NetworkMagnager* room = manager();
    if (!room || isClose) return;
    IMultiplayerClient& client = room->client();
    if (!client.InRoom() || client.PlayerCount() != NetworkMagnager::kMaxPlayers) {
        // The other player went during the countdown: no start; wait for another.
        countTime = 3;
        Show(iconLoading, true);
        if (ui::Text* count = numLoading.Get()) count->gameObject()->SetActive(false);
        Invoke(&MessageFindOpponent::CheckRooms, kCheckSeconds);
        return;
    }
    // CheckRooms has already shown 3, so the ticks show 2, 1 and 0. At 2 and 1 another tick is
    // armed; at 0 the start follows, three seconds after the 3 appeared.
    --countTime;
    if (ui::Text* count = numLoading.Get()) count->SetText(std::to_string(countTime));
    if (countTime >= 1) {
        Invoke(&MessageFindOpponent::RunCountTime, kCountSeconds);
        return;
    }
    CancelInvoke();
    room->StartGame();  // the master starts; the other player waits for its signal
}

void MessageFindOpponent::OnRandomJoinFailed(MultiplayerRefusal) {
    if (isClose) return;
    if (NetworkMagnager* room = manager()) {
        room->SetRequester(NetworkMagnager::Requester::quickMatch);
        room->client().CreateRoom("", NetworkMagnager::kMaxPlayers);
    }
}

void MessageFindOpponent::ButtonCloseBox() {
    CancelInvoke();
    FireTrigger(*gameObject(), "TriClose");
    if (NetworkMagnager* room = manager()) room->CancelRoom();
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // NetworkMagnager::OnCreatedRoom reads this too: a room made after the close is left again.
    isClose = true;
}

void MessageFindOpponent::ButtonRoomsClick() {
    ButtonCloseBox();
    GameObject* lobby = networkBox.Get();
    if (!lobby) return;
    lobby->SetActive(true);
    if (auto* network = lobby->GetComponent<MessageNetwork>()) network->CallStart();
    FireTrigger(*lobby, "TriOpen");
}

void MessageFindOpponent::HideBox() {
    CancelInvoke();
    isClose = true;
    gameObject()->SetActive(false);
}

}  // namespace qr
