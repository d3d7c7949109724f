// ButtonLanguage: one line of the language box. A tap asks the box to switch to the line's language.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class ButtonLanguage : public Component {
  public:
    int indexLang = 0;
    Ref<GameObject> listLanguageBox;

    void ClickButton();
};

}  // namespace qr
