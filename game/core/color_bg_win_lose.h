// ColorBGWinLose: the online race result's background and glow take the winner's or the loser's colours.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace qr {

class ColorBGWinLose : public Component {
  public:
    MaterialHandle matBackground;
    MaterialHandle matGlow;
    Color winBackground = Color::Hex(0x2E7D32);
    Color loseBackground = Color::Hex(0xB71C1C);
    Color winGlow = Color::Hex(0xB9F6CA);
    Color loseGlow = Color::Hex(0xFF8A80);

    void SetColor(bool winStatus) {
        if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
        if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
    }
};

}  // namespace qr
