// The rate dialog as the main screen opens it (its component derives from this).
#pragma once

#include "engine/core/component.h"

namespace qr {

class IMessageRate : public Component {
  public:
    virtual void StartShowMessage() = 0;
};

}  // namespace qr
