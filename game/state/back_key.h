// The back key (Escape on the desktop) belongs to the topmost open dialog: one press closes that one only,
// never the dialog under it too. Dialogs are children of one container, later children drawn over earlier
// ones, so the topmost is the last one shown.
#pragma once

namespace qr {

class GameObject;
class World;

// True, once per press, when the back key went down this frame and `dialog` is the last shown child of its
// parent; the press is then taken and no other dialog (nor the main screen) gets it.
bool TakeBackKeyFor(GameObject& dialog);
// Whether a dialog took this frame's back-key press.
bool BackKeyTaken(World& world);

}  // namespace qr
