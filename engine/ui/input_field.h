// ui::InputField: one line of text the player types (a name). The canvas focuses it when it is pressed
// and sends it typed text and editing keys; it edits UTF-8 by whole characters, shows its text in
// `textComponent` (or `placeholder` while empty) and the canvas draws a blinking caret while focused.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/ui/ui_families.h"

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace qr::ui {

class InputField : public Selectable {
  public:
    static constexpr std::uint32_t kFamilies = kFamilySelectable | kFamilyInputField;

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    // Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    Color caretColor = Color::White();

    const std::string& text() const { return text_; }
    // Replaces the text (cleaned and cut to the limit); the caret goes to the end. Listeners hear it.
    void SetText(std::string_view value);
    // The caret as a byte offset into text(), always at a character boundary.
    std::size_t caretPosition() const { return caret_; }
    void SetCaretPosition(std::size_t bytes);

    // Editing at the caret. Typed text that is not valid UTF-8 is cleaned; control characters are
    // dropped; what would pass the limit is left out. Each returns whether the text changed.
    bool InsertText(std::string_view typed);
    bool Backspace();
    bool Delete();
    void MoveCaretLeft();
    void MoveCaretRight();

    bool isFocused() const { return focused_; }
    // The canvas calls these as the field gains and loses the keyboard; losing it ends the edit.
    void Focus();
    void EndEdit();

    void AddValueChangedListener(std::function<void(const std::string&)> l) {
        valueChanged_.push_back(std::move(l));
    }
    void AddEndEditListener(std::function<void(const std::string&)> l) { endEdit_.push_back(std::move(l)); }

    void Start() override { Refresh(); }
    void OnDisable() override;

  private:
    bool InsertRaw(std::string_view typed);
    void Changed();
    void Refresh();

    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    std::vector<std::function<void(const std::string&)>> valueChanged_;
    std::vector<std::function<void(const std::string&)>> endEdit_;
};

// Byte offsets of the character boundaries around `index` in UTF-8 text (continuation bytes skipped).
std::size_t PreviousCharacter(std::string_view text, std::size_t index);
std::size_t NextCharacter(std::string_view text, std::size_t index);
std::size_t CountCharacters(std::string_view text);

}  // namespace qr::ui
