// MessageBonusFirst: the box that announces the first-time bonus; closing it ends the run as usual.
#pragma once

#include "engine/core/component.h"

namespace qr {

class MessageBonusFirst : public Component {
  public:
    void ButtonCloseBox();
};

}  // namespace qr
