// The social side of the main scene: the social service on the score server and the controller that runs
// the player's profile, the menu's share, invite and friends buttons, the share and invite dialogs, the
// profile box with its portrait studio, and the friends box with its friends list.
#pragma once

namespace qr {

class World;
class GameObject;
class PageMainGame;

namespace social_scene {

// Builds it all; the share and invite dialogs become the page's shareFBBox and inviteFBBox. The share
// target is the one the app provided (the desktop's clipboard and browser), or one that says there is none.
void BuildSocial(World& world, PageMainGame& page, GameObject& mainCamera, GameObject& dialogs,
                 GameObject& menu);

}  // namespace social_scene
}  // namespace qr
