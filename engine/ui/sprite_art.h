// The canvas's standard pictures, painted with signed distances: panel shapes that stretch (nine-slice),
// discs and rings for fills, and the game's icons as simple shapes.
#pragma once

namespace qr::ui {

class SpriteAtlas;

void RegisterStandardSprites(SpriteAtlas& atlas);

}  // namespace qr::ui
