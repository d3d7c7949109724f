// Text that comes from outside the game (player, rival and room names, challenge words, numbers from score
// records) as a widget may show it: as typed, never as markup, so a name holding "<color=...>" cannot
// restyle or hide the screen; without control characters, line or paragraph breaks and direction
// overrides, which could break or reorder the widget; without stacks of combining marks; and no longer
// than a cap, with "…" where it was cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qr {

namespace ui {
class Text;
}

// Player, rival and room names: long enough for any real name, short enough for the panels that show one.
inline constexpr std::size_t kMaxNameCharacters = 20;

// The cleaned text: malformed UTF-8 reads as U+FFFD, characters are counted without their marks, and at
// most two marks stay on a character (Vietnamese stacks two).
std::string PlainOutsideText(std::string_view text, std::size_t maxCharacters = kMaxNameCharacters);
// Shows outside text in a widget: markup off, then the cleaned text.
void ShowOutsideText(ui::Text& widget, std::string_view text, std::size_t maxCharacters = kMaxNameCharacters);

}  // namespace qr
