// MessageFindOpponent: the find-opponent dialog the main menu's online button opens. It connects to the
// room service, asks once for a random room of two (the service makes one when none is open), shows both
// players' avatars, and when the room is full counts 3, 2, 1, 0 a second apart; at 0 the master starts the
// race (NetworkMagnager::StartGame), and both devices start on the master's signal.
//
// Its timed calls belong to one search: opening the dialog, closing it and the room's reset cancel them
// all, so a countdown never outlives its room and a second opening never runs two. The countdown goes on
// only while the room is full, and ends in a start once.
#pragma once

#include "engine/core/ref.h"
#include "game/platform/multiplayer_client.h"
#include "game/state/race_dialogs.h"

namespace qr {

class GameObject;
class NetworkMagnager;
namespace ui {
class Image;
class Text;
}  // namespace ui

class MessageFindOpponent : public IMessageFindOpponent {
  public:
    Ref<ui::Image> myAvatar, enemyAvatar;
    Ref<GameObject> iconLoading;  // the searching indicator
    Ref<ui::Text> numLoading;     // the countdown
    Ref<GameObject> networkBox;   // the room-list lobby the dialog offers (MessageNetwork)
    bool randomRoom = false;      // a random join was asked for in this opening
    int countTime = 3;
    bool isClose = false;  // the dialog was closed

    // Opens a new search.
    void CallStart() override;
    void UpdateAvatarEnemy();
    // The close button: ends the search and leaves its room.
    void ButtonCloseBox();
    // The lobby button: the search ends and the room-list lobby opens instead.
    void ButtonRoomsClick();
    // The service found no room for the random join.
    void OnRandomJoinFailed(MultiplayerRefusal reason);
    // The room went (or the race started): the dialog goes, with every timed call of the search.
    void HideBox();

    // Timed calls (public so they can be named).
    void CheckRooms();
    void RunCountTime();

  private:
    NetworkMagnager* manager() const;
};

}  // namespace qr
