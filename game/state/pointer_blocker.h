// PointerBlocker: a full-screen layer that takes every press meant for what lies beneath it (a card that
// must be watched or closed). It is not a button: it does nothing with the press but keep it.
#pragma once

#include "engine/ui/selectable.h"

namespace qr {

class PointerBlocker : public ui::Selectable {};

}  // namespace qr
