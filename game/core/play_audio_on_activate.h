// PlayAudioOnActivate: the bonus sound whenever its object is shown.
#pragma once

#include "engine/core/component.h"

namespace qr {

class PlayAudioOnActivate : public Component {
  public:
    void OnEnable() override;
};

}  // namespace qr
