// How each of the eleven languages is set: its BCP 47 tag (fonts, shaping and line breaking follow it),
// whether it runs right to left, and its two fonts: A for titles, buttons, counters and short labels (the
// bold face of the language's family), B for notes and descriptions (the regular face). Indexed like
// Languages (languages.h).
#pragma once

#include <array>
#include <string_view>

#include "game/state/languages.h"

namespace qr {

class World;

struct LanguageLook {
    std::string_view tag;
    bool rightToLeft = false;
    std::string_view fontFamily;  // font A is its bold face, font B its regular one
};

inline constexpr std::array<LanguageLook, Languages::kCount> kLanguageLooks{{
    {"en", false, "Noto Sans"},
    {"ru", false, "Noto Sans"},
    {"fr", false, "Noto Sans"},
    {"de", false, "Noto Sans"},
    {"es", false, "Noto Sans"},
    {"pt", false, "Noto Sans"},
    {"ar", true, "Noto Sans Arabic"},
    {"ja", false, "Noto Sans CJK JP"},
    {"ko", false, "Noto Sans CJK KR"},
    {"zh-Hans", false, "Noto Sans CJK SC"},
    {"vi", false, "Noto Sans"},
}};

// The look of a language; English's for an index outside the list.
constexpr const LanguageLook& LookOf(int languageIndex) {
    return kLanguageLooks[Languages::Supported(languageIndex) ? static_cast<std::size_t>(languageIndex) : 0];
}

// Makes the canvas draw in the current language (Modules::settings.indexLanguage): its fonts A and B and
// its shaping. Called when the saved language is loaded and whenever the player picks another.
void ApplyLanguageToCanvas(World& world);

}  // namespace qr
