// MessageListLanguage: the language box, opened from the settings box. It lists every language that may be
// chosen, each line with its flag (or its code on a badge) and its own name in its own font A; a tap
// switches the game's language, re-captions the settings box, the pause box and the main screen at once
// and saves the choice, which from then on wins over the device's language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class MessageListLanguage : public Component {
  public:
    Ref<GameObject> settingBox;  // re-captioned after a change (its ILanguageCaptions)
    Ref<GameObject> pauseBox;    // likewise
    Ref<GameObject> mainScreen;  // likewise: the main screen's captions
    // The parent of the lines; it holds one line named "Item", made from lineTemplate like the others.
    Ref<GameObject> contentList;
    std::string lineTemplate;  // the template every other line is a copy of
    Ref<ui::Text> textTitle;
    // The lines stand in a grid from the top-left of contentList: so many columns, each cell this big.
    int columns = 2;
    Vec2 cellSize{200, 60};
    float cellGap = 8;  // between neighbouring lines
    // Flag pictures by language; a language past the end keeps the template's picture.
    std::vector<std::string> listIconLang;

    // Fills the box: one line per language that may be chosen, the template for the first.
    void StartShowMessage();
    // Switches to the language of that index: saved, the three captioned parts refreshed, the box closed.
    void ChangeLanguage(int indexLang);
    void CloseListLanguage();

    void Update() override;

    // The name of a line of `indexLang` under contentList ("Item" for the first, "ItemRU" and so on).
    static std::string LineName(int indexLang);

  private:
    std::uint64_t openedFrame_ = ~std::uint64_t{0};  // the back key that opened the box must not close it
};

}  // namespace qr
