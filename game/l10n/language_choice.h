// The player's choice of language from outside the game (`quillrun --language CODE`): saved as a pick in the
// language box saves it, before start-up loads the saved state, so the game starts in that language and
// keeps it, whatever the device's language.
#pragma once

#include <string_view>

namespace qr {

// The index of a language by its short code in any case ("fr", "FR"); -1 when no language has it.
int LanguageIndexOfCode(std::string_view code);
// Saves that language as the player's choice: "SaveSetLanguage" and "SaveCheckLanguage" together (the
// other settings stay as saved). The store must be set; the device's key scrambles the copies.
void ChooseLanguage(int languageIndex);

}  // namespace qr
