// The menu's buttons bound to the main screen's handlers: the page buttons along the bottom, the missions
// and challenge buttons, the video button, and the buttons this file adds: the free hoverboard and free
// keys on their counters, sharing and inviting.
#pragma once

namespace qr {

class World;
class GameObject;
class PageMainGame;

namespace pages {

void WireMenuButtons(World& world, GameObject& menu, PageMainGame& page);

}  // namespace pages
}  // namespace qr
