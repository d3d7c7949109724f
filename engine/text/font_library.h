// Finds and opens the fonts text is drawn with: by family through fontconfig, or from a folder or file
// named by a setting (QUILLRUN_FONTS), with a per-character fallback when a face lacks a glyph.
// A font that cannot be found is logged once and replaced by any sans face; nothing here crashes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace qr {

using FontId = std::int32_t;
inline constexpr FontId kNoFont = -1;

// The two roles a language's fonts play: A for titles, buttons, counters and short labels; B for long
// notes and descriptions.
enum class FontRole { A, B };

struct FontSettings {
    // A font file or a folder of .ttf/.otf/.ttc files searched before the system fonts; empty for none.
    std::string overridePath;
    // Ask fontconfig when the override holds no face of the wanted family.
    bool useSystemFonts = true;

    // Reads the override from the QUILLRUN_FONTS environment variable.
    static FontSettings FromEnvironment();
};

struct FontInfo {
    std::string path;
    int faceIndex = 0;   // index inside a .ttc collection
    std::string family;  // as the face names itself
    bool bold = false;
    std::string language;  // shaping hint for text this face is picked for ("ja", "ar"); may be empty
};

class FontLibrary {
  public:
    explicit FontLibrary(FontSettings settings = FontSettings::FromEnvironment());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of that family (case-insensitive), bold or regular. A missing family is logged and replaced
    // by the closest sans face; kNoFont only when the machine has no usable font at all.
    FontId Find(std::string_view family, bool bold = false);
    // The family and weight for a language (BCP 47 tag: "en", "ar", "ja", "ko", "zh", "vi"...) in a role.
    static std::string FamilyForLanguage(std::string_view languageTag);
    FontId FindForLanguage(std::string_view languageTag, FontRole role);
    // The bold face of a font's family, or the font itself when the family has none.
    FontId BoldOf(FontId font);

    // A face that has a glyph for `codepoint`: `preferred` when it has one, else a loaded or system face
    // that does (the language picks between CJK variants). Returns `preferred` when nothing has it.
    FontId FallbackFor(char32_t codepoint, FontId preferred, std::string_view languageTag = {});
    bool HasGlyph(FontId font, char32_t codepoint) const;

    bool Valid(FontId font) const { return font >= 0 && static_cast<std::size_t>(font) < fonts_.size(); }
    const FontInfo& Info(FontId font) const;
    std::size_t FontCount() const { return fonts_.size(); }

    // The FreeType face, set to `pixelSize` (the library is single-threaded: callers set the size they need
    // right before using the face). nullptr for an invalid id.
    FT_FaceRec_* Face(FontId font, int pixelSize);
    FontId IdOfFace(const FT_FaceRec_* face) const;

  private:
    struct LoadedFont;
    struct CatalogueEntry {
        std::string path;
        int faceIndex;
        std::string family;
        bool bold;
    };

    void ScanOverride();
    FontId Open(const std::string& path, int faceIndex);
    FontId FindInCatalogue(std::string_view family, bool bold);
    FontId FindWithFontconfig(std::string_view family, bool bold, bool* exact);
    FontId FallbackFromFontconfig(char32_t codepoint, std::string_view languageTag);
    FontId AnyFont();

    FontSettings settings_;
    FT_LibraryRec_* freetype_ = nullptr;
    std::vector<std::unique_ptr<LoadedFont>> fonts_;
    std::vector<CatalogueEntry> catalogue_;
    std::unordered_map<std::string, FontId> byRequest_;          // "family|bold" -> font, misses included
    std::unordered_map<std::uint64_t, FontId> fallbackByBlock_;  // (language hash, codepoint block) -> font
};

}  // namespace qr
