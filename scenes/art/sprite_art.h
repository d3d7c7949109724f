// The game's pictures, painted in code with the engine's sprite shapes: panel shapes that stretch
// (nine-slice), rings and glows for fills, and every icon of the menus, the HUD and the dialogs.
#pragma once

namespace qr::ui {
class SpriteAtlas;
}

namespace qr::art {

// Registers every picture of the game on `atlas` (the canvas's, once per world).
void RegisterGameSprites(ui::SpriteAtlas& atlas);

}  // namespace qr::art
