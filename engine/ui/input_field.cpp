/*
 * Edits one line of UTF-8 text through a caret held as a byte offset. Typed and assigned text both
 * pass through InsertRaw, which cleans it and applies the limit, and edits then end in Changed,
 * which updates the shown widgets before it calls the listeners. Losing the keyboard or being
 * disabled leads to EndEdit, which reports the text only if the field was focused.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace qr::ui {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

std::size_t PreviousCharacter(std::string_view text, std::size_t index) {
    index = std::min(index, text.size());
    if (index == 0) return 0;
    std::size_t i = index - 1;
    // Steps back at most four bytes, the longest UTF-8 sequence, so a run of stray continuation
    // bytes cannot pull the caret far away.
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i])) && index - i < 4)
        --i;
    return i;
}

std::size_t NextCharacter(std::string_view text, std::size_t index) {
    if (index >= text.size()) return text.size();
    std::size_t i = index + 1;
    while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i])) && i - index < 4)
        ++i;
    return i;
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i))
        ++n;
    return n;
}

void InputField::SetText(std::string_view value) {
    text_.clear();
    caret_ = 0;
    // The old text is cleared first, so the limit counts only the new value. InsertRaw is used
    // instead of InsertText so that Changed runs exactly once, even when nothing was accepted.
    InsertRaw(value);
    caret_ = text_.size();
    Changed();
}

void InputField::SetCaretPosition(std::size_t bytes) {
    bytes = std::min(bytes, text_.size());
    // An offset inside a character moves back to its first byte: in "aé", offset 2 becomes 1.
    while (bytes > 0 && bytes < text_.size() && IsContinuation(static_cast<unsigned char>(text_[bytes])))
        --bytes;
    caret_ = bytes;
}

bool InputField::InsertText(std::string_view typed) {
    if (!InsertRaw(typed)) return false;
    Changed();
    return true;
}

bool InputField::InsertRaw(std::string_view typed) {
    std::string clean(typed);
    SanitizeUtf8(clean);
    std::size_t count = CountCharacters(text_);
    std::string accepted;
    for (std::size_t i = 0; i < clean.size();) {
        const std::size_t next = NextCharacter(clean, i);
        const unsigned char first = static_cast<unsigned char>(clean[i]);
        const bool control = first < 0x20 || first == 0x7F;
        if (!control) {
            // The limit counts the text already held, and a long paste keeps its beginning: with a
            // limit of 5 and 3 characters present, "abcd" adds only "ab".
            if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
            accepted.append(clean, i, next - i);
            ++count;
        }
        i = next;
    }
    if (accepted.empty()) return false;
    text_.insert(caret_, accepted);
    caret_ += accepted.size();
    return true;
}

bool InputField::Backspace() {
    if (caret_ == 0) return false;
    const std::size_t from = PreviousCharacter(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    Changed();
    return true;
}

bool InputField::Delete() {
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, NextCharacter(text_, caret_) - caret_);
    Changed();
    return true;
}

void InputField::MoveCaretLeft() {
    caret_ = PreviousCharacter(text_, caret_);
}

void InputField::MoveCaretRight() {
    caret_ = NextCharacter(text_, caret_);
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    focused_ = true;
    caret_ = text_.size();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that disables the field or calls EndEdit again does
    // not start a second round.
    focused_ = false;
    for (std::size_t i = 0; i < endEdit_.size(); ++i)
        endEdit_[i](text_);
}

void InputField::OnDisable() {
    EndEdit();
}

void InputField::Changed() {
    Refresh();
    for (std::size_t i = 0; i < valueChanged_.size(); ++i)
        valueChanged_[i](text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;  // what the player types is shown as typed
        t->SetText(text_);
    }
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace qr::ui
