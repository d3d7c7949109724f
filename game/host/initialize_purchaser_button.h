// InitializePurchaserButton: a shelf of video packs of one kind. When it first becomes active it makes one
// pack button (a copy of the itemButton template) per pack of its kind, in the packs' order.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/host/purchaser.h"

namespace qr {

class InitializePurchaserButton : public Component {
  public:
    ModificationType Type = ModificationType::Coin;
    std::string itemButton;  // template of a pack button (carries a ProductButton)
    Ref<Purchaser> purchaser;
    float spacing = 120;  // distance between two buttons of the shelf, downward

    void Start() override;
    // Fills the buttons made again in the current language.
    void UpdateLanguage();
};

}  // namespace qr
