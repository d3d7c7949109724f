// DeactiveMessageBox: called by a dialog's own animations: the end of the closing one hides the dialog,
// the start of the opening one plays the dialog sound.
#pragma once

#include "engine/core/component.h"

namespace qr {

class DeactiveMessageBox : public Component {
  public:
    void DeactiveBox();
    void PlayAudioShow();
};

}  // namespace qr
