// The pictures of the pages and their dialogs that the menus did not need: share, invite, privacy,
// customer service, quit, a plus, a sale badge, a lit tab and a level segment.
#pragma once

namespace qr::ui {
class SpriteAtlas;
}

namespace qr::art {

void RegisterPageSprites(ui::SpriteAtlas& atlas);

}  // namespace qr::art
