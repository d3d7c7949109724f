// MainScreenUi: keeps the main canvas's menu, HUD, panels and touch area with the main screen: they hide
// while another page shows (the page has its own canvas) and come back as they were when the main screen
// shows again. It sits on the main game's container.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class GameObject;

namespace pages {

class MainScreenUi : public Component {
  public:
    std::vector<Ref<GameObject>> followers;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<bool> wasShown_;
};

}  // namespace pages
}  // namespace qr
