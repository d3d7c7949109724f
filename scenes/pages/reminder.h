// The reminder notification of the loading scene: its weekly calendar and the component that schedules it
// once at every start.
#pragma once

namespace qr {

class World;

namespace pages {

// Adds the object with CallNotifications and the game's calendar to the scene being built.
void AddReminder(World& world);

}  // namespace pages
}  // namespace qr
