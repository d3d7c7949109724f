/*
 * Opens font faces through FreeType and hands out ids, which are positions in fonts_. A family
 * name is looked up first among the faces found under the override path at construction, then
 * through fontconfig if system fonts are allowed; both lead to Open, which keeps a single entry
 * per file and face index. Find answers for a family and FallbackFor for a character, and both
 * remember what they found. Faces are opened on demand, so a lookup may make fonts_ grow. Face
 * then sets an opened font to the wanted pixel size.
 */
#include "engine/text/font_library.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/io/log.h"

namespace qr {

// One opened face, owned by the library until its destructor releases it. The pixel size is the
// one last set on the face, with 0 meaning none yet, which Face uses to skip needless size
// changes.
struct FontLibrary::LoadedFont {
    FontInfo info;
    FT_Face face = nullptr;
    int pixelSize = 0;
    FontId boldVariant = -2;  // -2: not looked up yet
};

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of UTF-8 names can be. In the default C locale only ASCII letters change.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

// The shaping language a face stands for, so a CJK run picked by fallback is shaped as its own language.
std::string LanguageOfFamily(std::string_view family) {
    const std::string f = Lower(family);
    // The needles include "cjk" so that two region letters inside some unrelated family name do
    // not count. "Noto Sans CJK JP" gives "ja", while plain "Noto Sans" falls through to an empty
    // language.
    if (f.find("cjk jp") != std::string::npos) return "ja";
    if (f.find("cjk kr") != std::string::npos) return "ko";
    if (f.find("cjk sc") != std::string::npos) return "zh-Hans";
    if (f.find("cjk tc") != std::string::npos) return "zh-Hant";
    if (f.find("cjk hk") != std::string::npos) return "zh-HK";
    if (f.find("arabic") != std::string::npos) return "ar";
    if (f.find("thai") != std::string::npos) return "th";
    if (f.find("devanagari") != std::string::npos) return "hi";
    return {};
}

// Cuts a tag at its first dash or underscore: "zh-Hant" and "zh_TW" both give "zh", and a tag
// without either is only lowercased.
std::string PrimaryTag(std::string_view tag) {
    std::string out = Lower(tag);
    const auto dash = out.find_first_of("-_");
    if (dash != std::string::npos) out.resize(dash);
    return out;
}

// fontconfig names Chinese by region, not by script.
std::string FontconfigLanguage(std::string_view tag) {
    const std::string lower = Lower(tag);
    std::string primary = PrimaryTag(tag);
    if (primary == "zh") {
        // Looks at the whole tag, since the primary part no longer holds script or region: "zh-TW"
        // gives "zh-tw", and a bare "zh" drops through to "zh-cn".
        if (lower.find("hant") != std::string::npos || lower.find("tw") != std::string::npos) return "zh-tw";
        if (lower.find("hk") != std::string::npos) return "zh-hk";
        return "zh-cn";
    }
    return primary;
}

bool IsFontFile(const std::filesystem::path& path) {
    const std::string ext = Lower(path.extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

// The family drawn for a script when the caption's own font lacks it; empty when fontconfig may choose.
std::string ScriptFamily(char32_t c, std::string_view languageTag) {
    // The Arabic blocks, including the presentation forms at FB50 and FE70.
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        return "Noto Sans Arabic";
    }
    // Korean letters (jamo) and whole Hangul syllables belong to one language, so the caption's
    // tag is not consulted.
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF)) {
        return "Noto Sans CJK KR";
    }
    // Hiragana and Katakana, which likewise point to Japanese whatever the tag says.
    if (c >= 0x3040 && c <= 0x30FF) return "Noto Sans CJK JP";
    // Han characters with their radicals and extensions, and also CJK punctuation and fullwidth
    // forms. Chinese, Japanese and Korean text share these, so the code point alone cannot choose
    // the face.
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
        (c >= 0x20000 && c <= 0x3FFFF)) {
        // Han characters take the shapes of the caption's language; Japanese when it names none of CJK.
        const std::string primary = PrimaryTag(languageTag);
        if (primary == "zh" || primary == "ko" || primary == "ja")
            return FontLibrary::FamilyForLanguage(languageTag);
        return "Noto Sans CJK JP";
    }
    if (c >= 0x0E00 && c <= 0x0E7F) return "Noto Sans Thai";
    if (c >= 0x0900 && c <= 0x097F) return "Noto Sans Devanagari";
    return {};
}

}  // namespace

FontSettings FontSettings::FromEnvironment() {
    FontSettings settings;
    if (const char* value = std::getenv("QUILLRUN_FONTS"); value != nullptr) settings.overridePath = value;
    return settings;
}

FontLibrary::FontLibrary(FontSettings settings) : settings_(std::move(settings)) {
    if (FT_Init_FreeType(&freetype_) != 0) {
        // A null handle marks the library as unusable: ScanOverride returns at once and Open
        // yields kNoFont, so later lookups fail quietly instead of calling FreeType.
        freetype_ = nullptr;
        Log::Error("text: FreeType could not start; no text will be drawn");
        return;
    }
    ScanOverride();
}

FontLibrary::~FontLibrary() {
    for (auto& font : fonts_) {
        // Faces go before the library, because FT_Done_FreeType also destroys the faces still open
        // and releasing them afterwards would touch freed memory.
        if (font->face != nullptr) FT_Done_Face(font->face);
    }
    fonts_.clear();
    if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
}

void FontLibrary::ScanOverride() {
    if (settings_.overridePath.empty() || freetype_ == nullptr) return;
    namespace fs = std::filesystem;
    // With an error code, the filesystem calls that take it report an unreadable or absent path
    // here instead of throwing.
    std::error_code error;
    const fs::path root(settings_.overridePath);
    std::vector<fs::path> files;
    if (fs::is_regular_file(root, error)) {
        files.push_back(root);
    } else if (fs::is_directory(root, error)) {
        // An error while stepping ends the walk, and the files gathered so far are still used.
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error) && IsFontFile(it->path())) files.push_back(it->path());
        }
        // Directory order is unspecified. Sorting makes the catalogue order repeatable, and
        // FindInCatalogue depends on it when several entries fit.
        std::sort(files.begin(), files.end());
    } else {
        Log::Warning("text: font folder '", settings_.overridePath,
                     "' does not exist; using the system fonts");
        return;
    }
    for (const fs::path& file : files) {
        FT_Face probe = nullptr;
        // Face index -1 only asks FreeType whether it can read the file and how many faces it
        // holds; a .ttc collection may hold several, each listed below under its own index.
        if (FT_New_Face(freetype_, file.c_str(), -1, &probe) != 0) {
            Log::Warning("text: '", file.string(), "' is not a font file FreeType can read; skipped");
            continue;
        }
        const FT_Long count = probe->num_faces;
        FT_Done_Face(probe);
        for (FT_Long index = 0; index < count; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Face(freetype_, file.c_str(), index, &face) != 0) continue;
            // A face without a family name could not be found by name, so it is left out.
            if (face->family_name != nullptr) {
                // Only the path, index, family and weight are kept. The face is closed again and
                // Open loads it when a lookup picks it.
                catalogue_.push_back({file.string(), static_cast<int>(index), face->family_name,
                                      (face->style_flags & FT_STYLE_FLAG_BOLD) != 0});
            }
            FT_Done_Face(face);
        }
    }
    Log::Info("text: ", catalogue_.size(), " font faces found under '", settings_.overridePath, "'");
}

FontId FontLibrary::Open(const std::string& path, int faceIndex) {
    // The same file and index give the same id again, so different family names that resolve to
    // one file share one face. A linear scan is enough for a short list.
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i]->info.path == path && fonts_[i]->info.faceIndex == faceIndex)
            return static_cast<FontId>(i);
    }
    if (freetype_ == nullptr) return kNoFont;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype_, path.c_str(), faceIndex, &face) != 0) {
        Log::Warning("text: cannot open font '", path, "' (face ", faceIndex, ")");
        return kNoFont;
    }
    // HasGlyph looks glyphs up by Unicode code point and Face asks for arbitrary pixel sizes, so a
    // face lacking either ability is refused here.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || !FT_IS_SCALABLE(face)) {
        Log::Warning("text: font '", path, "' has no Unicode map or is not scalable; skipped");
        FT_Done_Face(face);
        return kNoFont;
    }
    auto font = std::make_unique<LoadedFont>();
    font->face = face;
    font->info.path = path;
    font->info.faceIndex = faceIndex;
    font->info.family = face->family_name != nullptr ? face->family_name : "";
    font->info.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // FallbackFor compares this with the caption's language to prefer a font already open.
    font->info.language = LanguageOfFamily(font->info.family);
    fonts_.push_back(std::move(font));
    return static_cast<FontId>(fonts_.size() - 1);
}

FontId FontLibrary::FindInCatalogue(std::string_view family, bool bold) {
    // Remembers the first entry of the right family but the wrong weight. It is used only if the
    // whole catalogue has no entry of the wanted weight, so a family with just a regular face
    // still answers a bold request.
    const CatalogueEntry* otherWeight = nullptr;
    for (const CatalogueEntry& entry : catalogue_) {
        if (!SameName(entry.family, family)) continue;
        if (entry.bold == bold) return Open(entry.path, entry.faceIndex);
        if (otherWeight == nullptr) otherWeight = &entry;
    }
    return otherWeight != nullptr ? Open(otherWeight->path, otherWeight->faceIndex) : kNoFont;
}

// Fontconfig answers with its nearest font even when the family is not installed. The caller
// therefore has to read `exact` to learn whether the returned font really carries the requested
// name.
FontId FontLibrary::FindWithFontconfig(std::string_view family, bool bold, bool* exact) {
    *exact = false;
    if (!settings_.useSystemFonts) return kNoFont;
    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before the match: they apply the user's configuration and fill
    // in the properties left unset, and FcFontMatch expects a pattern prepared this way.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return kNoFont;
    FontId id = kNoFont;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcChar8* matchedFamily = nullptr;
        // A font can carry several family names, for example one per language, so the loop goes
        // through them until fontconfig has no more.
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &matchedFamily) == FcResultMatch; ++n) {
            if (SameName(reinterpret_cast<const char*>(matchedFamily), family)) *exact = true;
        }
        // The file string belongs to the match pattern, so Open has to run before that pattern is
        // destroyed.
        id = Open(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return id;
}

FontId FontLibrary::AnyFont() {
    // Id 0 is the font opened first. Only when nothing is open yet are catalogue entries tried in
    // turn until one opens.
    if (!fonts_.empty()) return 0;
    for (const CatalogueEntry& entry : catalogue_) {
        if (const FontId id = Open(entry.path, entry.faceIndex); id != kNoFont) return id;
    }
    return kNoFont;
}

FontId FontLibrary::Find(std::string_view family, bool bold) {
    // The weight is part of the key, so "Noto Sans" is stored as "noto sans|bold" or "noto
    // sans|regular" and the two never answer for each other.
    const std::string key = Lower(family) + (bold ? "|bold" : "|regular");
    if (auto it = byRequest_.find(key); it != byRequest_.end()) return it->second;

    FontId id = FindInCatalogue(family, bold);
    if (id == kNoFont) {
        bool exact = false;
        id = FindWithFontconfig(family, bold, &exact);
        // A substitute is accepted but logged. Since the answer is cached below, the warning
        // appears once per family and weight.
        if (id != kNoFont && !exact) {
            Log::Warning("text: font '", family, "' not found; using '", Info(id).family, "' (",
                         Info(id).path, ")");
        }
        if (id == kNoFont) {
            // Nothing answered for that family: ask for the generic sans, then take whatever is open.
            id = FindWithFontconfig("sans-serif", bold, &exact);
            if (id == kNoFont) id = AnyFont();
            if (id != kNoFont) {
                Log::Warning("text: font '", family, "' not found; using '", Info(id).family, "'");
            } else {
                Log::Error("text: font '", family, "' not found and no other font is available");
            }
        }
    }
    // A failed search is stored as well, so kNoFont is returned from then on without asking
    // fontconfig again.
    byRequest_.emplace(key, id);
    return id;
}

std::string FontLibrary::FamilyForLanguage(std::string_view languageTag) {
    const std::string primary = PrimaryTag(languageTag);
    const std::string lower = Lower(languageTag);
    // Persian and Urdu are written in Arabic script and share its face, as Marathi and Nepali
    // share the Devanagari one below.
    if (primary == "ar" || primary == "fa" || primary == "ur") return "Noto Sans Arabic";
    if (primary == "ja") return "Noto Sans CJK JP";
    if (primary == "ko") return "Noto Sans CJK KR";
    if (primary == "zh") {
        if (lower.find("hant") != std::string::npos || lower.find("tw") != std::string::npos) {
            return "Noto Sans CJK TC";
        }
        if (lower.find("hk") != std::string::npos) return "Noto Sans CJK HK";
        return "Noto Sans CJK SC";
    }
    if (primary == "th") return "Noto Sans Thai";
    if (primary == "hi" || primary == "mr" || primary == "ne") return "Noto Sans Devanagari";
    // An empty or unlisted tag also ends here, so the result is never empty.
    return "Noto Sans";
}

FontId FontLibrary::FindForLanguage(std::string_view languageTag, FontRole role) {
    return Find(FamilyForLanguage(languageTag), role == FontRole::A);
}

// Gives the font itself back when the id is invalid, the font is already bold or no bold face of
// the family exists, so a valid id stays valid. The answer is kept in boldVariant, and storing the
// font's own id there marks a search that found nothing.
FontId FontLibrary::BoldOf(FontId font) {
    if (!Valid(font)) return font;
    LoadedFont& loaded = *fonts_[static_cast<std::size_t>(font)];
    if (loaded.info.bold) return font;
    if (loaded.boldVariant == -2) {
        const std::string family = loaded.info.family;
        FontId bold = FindInCatalogue(family, true);
        if (bold == kNoFont) {
            bool exact = false;
            bold = FindWithFontconfig(family, true, &exact);
            // A substitute from another family would change the letter shapes in the middle of a
            // text, so only the same family counts.
            if (!exact) bold = kNoFont;
        }
        // fonts_ may have grown: look the entry up again.
        fonts_[static_cast<std::size_t>(font)]->boldVariant =
            (bold != kNoFont && Info(bold).bold) ? bold : font;
    }
    return fonts_[static_cast<std::size_t>(font)]->boldVariant;
}

bool FontLibrary::HasGlyph(FontId font, char32_t codepoint) const {
    if (!Valid(font)) return false;
    // FreeType returns glyph index 0 for a character the face does not map.
    return FT_Get_Char_Index(fonts_[static_cast<std::size_t>(font)]->face, codepoint) != 0;
}

// Asks fontconfig for a ranked list of fonts for the character and language, and opens the first
// one that really has the glyph. The family, slant and language only steer the ranking; coverage
// is checked font by font.
FontId FontLibrary::FallbackFromFontconfig(char32_t codepoint, std::string_view languageTag) {
    if (!settings_.useSystemFonts) return kNoFont;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans"));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (!languageTag.empty()) {
        const std::string lang = FontconfigLanguage(languageTag);
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The FcTrue argument trims fonts that add no characters beyond those ranked before them.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    FontId id = kNoFont;
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont && id == kNoFont; ++i) {
            FcCharSet* charset = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            // The ranking does not promise that a given entry holds the character, so entries
            // without it, or without a file, are passed over.
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
                !FcCharSetHasChar(charset, codepoint) ||
                FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
                continue;
            }
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
            id = Open(reinterpret_cast<const char*>(file), index);
            // Checks the opened face itself, since its Unicode map decides what can be drawn.
            // Resetting the id keeps the loop going to the next font.
            if (id != kNoFont && !HasGlyph(id, codepoint)) id = kNoFont;
        }
        FcFontSetDestroy(sorted);
    }
    return id;
}

// Tries sources from most to least specific: the preferred font, the cached answer, an open font
// of the same language, the face for the script, fontconfig's ranking, and last any open font with
// the glyph. If all fail the preferred font comes back, so the caller gets the id it passed in,
// even an invalid one.
FontId FontLibrary::FallbackFor(char32_t codepoint, FontId preferred, std::string_view languageTag) {
    if (HasGlyph(preferred, codepoint)) return preferred;
    // The upper half holds the language hash and the lower half the block of 128 characters:
    // U+3042 >> 7 is 0x60, the same as for U+3000 to U+307F. Neighbouring characters of a text
    // thus share one search.
    const std::uint64_t key = (static_cast<std::uint64_t>(std::hash<std::string_view>{}(languageTag)) << 32) ^
                              (static_cast<std::uint64_t>(codepoint) >> 7);
    // A font that covers one character of a block may lack another, so the cached font is checked
    // for this very character before it is used.
    if (auto it = fallbackByBlock_.find(key);
        it != fallbackByBlock_.end() && HasGlyph(it->second, codepoint)) {
        return it->second;
    }
    FontId found = kNoFont;
    const std::string primary = PrimaryTag(languageTag);
    // A face opened for this language already (the CJK face of a Japanese caption) wins, so Han
    // characters keep the glyph shapes of the text's own language.
    for (std::size_t i = 0; i < fonts_.size() && found == kNoFont && !primary.empty(); ++i) {
        const auto id = static_cast<FontId>(i);
        // Fonts with no known language have an empty tag here and cannot match, because the loop
        // runs only for a non-empty primary.
        if (PrimaryTag(fonts_[i]->info.language) == primary && HasGlyph(id, codepoint)) found = id;
    }
    // Then the Noto face made for the character's script, before whatever fontconfig ranks first.
    if (const std::string family = ScriptFamily(codepoint, languageTag);
        found == kNoFont && !family.empty()) {
        FontId candidate = FindInCatalogue(family, false);
        // The catalogue matches by name, so its hit is exact already. A fontconfig answer has to
        // prove it, or a random substitute would pass for the script's own face.
        bool exact = candidate != kNoFont;
        if (candidate == kNoFont) candidate = FindWithFontconfig(family, false, &exact);
        if (candidate != kNoFont && exact && HasGlyph(candidate, codepoint)) found = candidate;
    }
    if (found == kNoFont) found = FallbackFromFontconfig(codepoint, languageTag);
    for (std::size_t i = 0; i < fonts_.size() && found == kNoFont; ++i) {
        if (HasGlyph(static_cast<FontId>(i), codepoint)) found = static_cast<FontId>(i);
    }
    // Nothing is stored for a miss, so the next request for the character searches again.
    if (found == kNoFont) return preferred;
    // Replaces an earlier entry of the block whose font lacked this character; the latest find
    // stands for the block.
    fallbackByBlock_[key] = found;
    return found;
}

const FontInfo& FontLibrary::Info(FontId font) const {
    // Gives the reference something lasting to point to when the id is invalid, so callers can
    // read the fields without a check.
    static const FontInfo kNone;
    return Valid(font) ? fonts_[static_cast<std::size_t>(font)]->info : kNone;
}

// One FreeType face serves all sizes of a font, so the size is shared state: asking for 32 after
// 16 returns the same pointer and changes the size for whoever still holds it. Request the face
// again before using it at a given size.
FT_FaceRec_* FontLibrary::Face(FontId font, int pixelSize) {
    if (!Valid(font)) return nullptr;
    LoadedFont& loaded = *fonts_[static_cast<std::size_t>(font)];
    // Sizes outside 1 to 1024 are pulled to the nearest end, so 0 becomes 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (loaded.pixelSize != pixelSize) {
        // A width of 0 means the same as the height. The new size is recorded only after success,
        // so a failed change is tried again on the next call.
        if (FT_Set_Pixel_Sizes(loaded.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
        loaded.pixelSize = pixelSize;
    }
    return loaded.face;
}

// Maps a raw face back to its id by comparing pointers; a face not opened here gives kNoFont.
FontId FontLibrary::IdOfFace(const FT_FaceRec_* face) const {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i]->face == face) return static_cast<FontId>(i);
    }
    return kNoFont;
}

}  // namespace qr
