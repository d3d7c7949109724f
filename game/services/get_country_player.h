// GetCountryPlayer: decides, once, the country every score post carries and the country list asks for.
// A saved country is kept. Without one, a desktop whose locale names a territory (LANG=fr_FR.UTF-8) is in
// that country; otherwise the game's own rule applies and the player is in "CN" (the code of Chinese),
// whatever the device language. The choice is saved ("CodeCountry"), so it never changes by itself.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace qr {

class GetCountryPlayer : public Component {
  public:
    // Runs when the main screen's object is made (the country holder becoming active).
    void Awake() override { EnsureCountry(); }

    // Modules::profile.codeCountry after the rule above (saved when it was just chosen).
    static const std::string& EnsureCountry();
    // The country for a territory as the locale names it: itself when it is two letters, else "CN".
    static std::string ChooseCountry(std::string_view territory);
};

}  // namespace qr
