// HouseCard: the game's own card that stands in for the host's pause advert and plain advert on the desktop.
// It pops up at the top of the screen for a few seconds (real time: it also counts while the game is
// paused), covers nothing the player needs and can be closed at once. HostSettings::houseCards off: no card.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

namespace ui {
class Text;
}

class HouseCard : public Component, public ILanguageCaptions {
  public:
    Ref<ui::Text> textTitle, textNote;
    float secondsShown = 4;  // real seconds before it closes by itself

    Vec2 highPlace{0, -96};  // from the top: over the run's HUD, clear of the pause box and its close button
    // From the middle: on the results page, between its figures and its lists (both placed from the middle
    // too, so the gap holds on every screen shape), over the character only.
    Vec2 lowPlace{0, -24};

    // Shows the card (texts in the current language) unless house cards are turned off; `low` puts it
    // lower, clear of the results page's figures, buttons and lists.
    void ShowCard(bool low);
    void UpdateLanguages() override;
    // The card's close button, and the end of its time.
    void ButtonCloseClick();
    bool shown() const;

    void Update() override;

  private:
    float remaining_ = 0;
    bool closing_ = false;
};

}  // namespace qr
