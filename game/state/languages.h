// The game's eleven languages in table order: their own names and the short codes the saved state keeps
// (a reordering keeps saved choices as long as the codes stay), and which of them may be chosen.
#pragma once

#include <array>
#include <string_view>

namespace qr {

struct Languages {
    static constexpr int kCount = 11;
    static constexpr std::array<std::string_view, kCount> listLangShort{"EN", "RU", "FR", "DE", "ES", "PT",
                                                                        "SA", "JP", "KR", "CN", "VN"};
    static constexpr std::array<std::string_view, kCount> listLanguage{
        "English", "Русский", "Français", "Deutsch", "Español",   "Português",
        "العربية", "日本語",  "한국어",   "中文",    "Tiếng Việt"};
    // Whether each language may be chosen (all of them).
    static constexpr std::array<bool, kCount> listSupport{true, true, true, true, true, true,
                                                          true, true, true, true, true};

    // The short code of a language; English's for an index outside the table.
    static constexpr std::string_view Code(int index) {
        return index >= 0 && index < kCount ? listLangShort[static_cast<std::size_t>(index)]
                                            : listLangShort[0];
    }
    // The index of a short code; -1 when no language has it.
    static constexpr int IndexOfCode(std::string_view code) {
        for (int i = 0; i < kCount; ++i)
            if (listLangShort[static_cast<std::size_t>(i)] == code) return i;
        return -1;
    }
    static constexpr bool Supported(int index) {
        return index >= 0 && index < kCount && listSupport[static_cast<std::size_t>(index)];
    }
};

}  // namespace qr
