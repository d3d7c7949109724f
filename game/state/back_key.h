// The back key (Escape on the desktop) belongs to the topmost open dialog: one press closes that one only,
// never the dialog under it too. Dialogs are children of one container, later children drawn over earlier
// ones, so the topmost is the last one shown. A child of that container that is not a dialog (a card that
// blocks nothing, such as the house card) carries BackKeyPassesThrough and is passed over.
#pragma once

#include "engine/core/component.h"

namespace qr {

class GameObject;
class World;

// Marks a shown child of the dialogs' container that never takes the back key: the dialog under it is
// still the topmost one for the key.
class BackKeyPassesThrough : public Component {};

// True, once per press, when the back key went down this frame and `dialog` is the last shown child of its
// parent; the press is then taken and no other dialog (nor the main screen) gets it.
bool TakeBackKeyFor(GameObject& dialog);
// Whether a dialog took this frame's back-key press.
bool BackKeyTaken(World& world);

}  // namespace qr
