// MessageRoom: the lobby's room panel: the room's name with its seats taken, the opponent's name (the
// placeholder "COMPETITOR" until one joins), and for the master the kick and start buttons once the room is
// full. It follows the room's player list (Modules::race.listNamePlayer, master first).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class NetworkMagnager;
namespace ui {
class Text;
class Button;
}  // namespace ui

class MessageRoom : public Component {
  public:
    Ref<ui::Text> textTitle, textCompetitor;
    Ref<ui::Button> buttonKick, buttonStart;

    void CallStart();
    void UpdateStatus();
    void ButtonKickClick();
    void ButtonStartClick();
    void ButtonCloseClick();
    void HideBox();

  private:
    NetworkMagnager* manager() const;
};

}  // namespace qr
