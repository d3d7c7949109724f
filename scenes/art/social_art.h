// The social pictures: the share, invite and friends icons of the menu, and the arrows of the profile box.
#pragma once

namespace qr::ui {
class SpriteAtlas;
}

namespace qr::art {

void RegisterSocialSprites(ui::SpriteAtlas& atlas);

}  // namespace qr::art
