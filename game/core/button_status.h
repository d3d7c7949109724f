// ButtonStatus: a button's usable and unusable look: Enable makes it clickable in the enabled colours,
// Disable unclickable in the disabled ones (the pause button in an online race, the room dialog).
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/pages_api.h"

namespace qr {

class ButtonStatus : public IButtonStatus {
  public:
    Ref<ui::Image> myBackground;
    Ref<ui::Text> myText;
    Ref<ui::Image> myIcon;
    Color enableColorBackground = Color::White();
    Color disableColorBackground = Color(0.55f, 0.55f, 0.55f, 1.0f);
    Color enableColorText = Color::White();
    Color disableColorText = Color(0.75f, 0.75f, 0.75f, 1.0f);

    void Enable() override;
    void Disable() override;

  private:
    void Apply(bool usable);
};

}  // namespace qr
