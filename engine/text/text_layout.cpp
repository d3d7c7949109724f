/*
 * Turns a caption into positioned glyphs, trying the cheapest route first: a stored layout, then a
 * counter put together from ready glyphs, then full shaping. Full shaping strips the tags, assigns
 * fonts, marks break opportunities, cuts each paragraph into line ranges and shapes each range
 * again to place its glyphs. The steps hand data on through the layouter's member buffers, so
 * their order matters: the text and style runs must exist before the font runs, and both, with the
 * break table, before a paragraph is broken. Byte offsets in the stripped text tie glyphs, styles,
 * breaks and lines together.
 */
#include "engine/text/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <linebreak.h>

#include <algorithm>
#include <mutex>

#include "engine/io/log.h"
#include "engine/text/layout_cache.h"
#include "engine/text/utf8.h"

namespace qr {

namespace {

// The line feed is not listed because paragraph ranges already stop before it.
bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The library's tables are set up once per process, however many layouters there are and whichever
// threads they run on.
void InitLineBreakingOnce() {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
}

// Whether a BCP 47 tag names the language `primary` (two lower-case letters): "ko", "ko-KR", "zh-Hans".
bool IsLanguage(std::string_view languageTag, std::string_view primary) {
    // OR with 0x20 folds ASCII capitals, so "KO" matches "ko". The third byte must be a separator,
    // or a three-letter tag such as "kok" would pass for "ko".
    return languageTag.size() >= 2 && (languageTag[0] | 0x20) == primary[0] &&
           (languageTag[1] | 0x20) == primary[1] &&
           (languageTag.size() == 2 || languageTag[2] == '-' || languageTag[2] == '_');
}

// Small kana, the prolonged sound mark and the iteration marks (line break class CJ).
bool IsSmallKanaOrProlongedMark(char32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
        case 0x3005:
        case 0x309D:
        case 0x309E:
        case 0x30FD:
        case 0x30FE:
            return true;
        default:
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

// Japanese and Chinese captions follow the strict rule: a line never starts with a small kana or the
// prolonged sound mark ("キャラクタ" + "ー" would look broken), which the default rules allow.
void KeepSmallKanaOnTheirLine(std::string_view text, std::vector<char>& breaks) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        // An entry in breaks describes the boundary after its byte, so start - 1, the last byte of
        // the previous character, decides whether a line may begin here. Only an optional break is
        // withdrawn; a mandatory one stays.
        if (IsSmallKanaOrProlongedMark(DecodeUtf8(text, i)) && start > 0 &&
            breaks[start - 1] == LINEBREAK_ALLOWBREAK)
            breaks[start - 1] = LINEBREAK_NOBREAK;
    }
}

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}

// Letters and digits of the scripts a Korean caption mixes in ("5000코인", "Facebook에서").
bool IsWordCharacter(char32_t c) {
    // The last range covers accented Latin letters; the two code points left out are the
    // multiplication and division signs that sit among them.
    return IsHangul(c) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Korean is set in words: lines break at the spaces between them, not between the syllables of a word
// (the default rules allow a break between any two syllables). A word wider than the whole line is
// still cut between characters by the line breaker.
void KeepKoreanWordsTogether(std::string_view text, std::vector<char>& breaks) {
    std::size_t i = 0;
    char32_t previous = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(text, i);
        // One side must be Hangul: in "5000코인" the break between "0" and "코" is withdrawn, while a
        // boundary between two Latin letters or digits keeps what the default rules said. A space
        // is no word character, so breaks around it survive.
        if (start > 0 && breaks[start - 1] == LINEBREAK_ALLOWBREAK && IsWordCharacter(previous) &&
            IsWordCharacter(c) && (IsHangul(previous) || IsHangul(c)))
            breaks[start - 1] = LINEBREAK_NOBREAK;
        previous = c;
    }
}

}  // namespace

TextLayouter::TextLayouter(FontLibrary& library)
    : library_(library), cache_(std::make_unique<LayoutCache>()), counters_(library) {}

// Defined here because the header only forward-declares LayoutCache, and unique_ptr needs the
// complete type to delete it.
TextLayouter::~TextLayouter() = default;

TextLayout TextLayouter::Layout(std::string_view markup, const TextStyle& style) {
    TextLayout out;
    Layout(markup, style, out);
    return out;
}

// Fills runs_ for the whole text. lineRuns_ serves as scratch here and is swapped in at the end;
// that is harmless because ShapeLine clears it before its own use.
void TextLayouter::BuildFontRuns(const TextStyle& style) {
    ItemizeFonts(library_, rich_.text, style.font, style.language, runs_);
    // Bold spans swap each font for its family's bold face, splitting runs where a span starts or ends.
    bool anyBold = false;
    for (const StyleRun& run : rich_.runs)
        anyBold = anyBold || run.bold;
    if (!anyBold) return;
    lineRuns_.clear();
    for (const FontRun& run : runs_) {
        for (const StyleRun& styleRun : rich_.runs) {
            // Each piece is the overlap of a font run and a style run. A font run 0-10 with a bold
            // span 4-7 gives 0-4, 4-7 and 7-10.
            const std::uint32_t begin = std::max(run.begin, styleRun.begin);
            const std::uint32_t end = std::min(run.end, styleRun.end);
            if (begin >= end) continue;
            const FontId font = styleRun.bold ? library_.BoldOf(run.font) : run.font;
            // Neighbouring pieces with the same font are joined again, so a mere colour change, or
            // a bold span whose BoldOf is the font itself, does not cut a run.
            if (!lineRuns_.empty() && lineRuns_.back().font == font && lineRuns_.back().end == begin) {
                lineRuns_.back().end = end;
            } else {
                lineRuns_.push_back({begin, end, font});
            }
        }
    }
    runs_.swap(lineRuns_);
}

// Leaves the glyphs of one byte range in shaped_, replacing what was there. ShapeRuns wants
// offsets from the start of the text it is given, so runs go in relative to the line and clusters
// are moved back to whole-text offsets afterwards. An empty range, or one that fails to shape,
// yields no glyphs.
void TextLayouter::ShapeLine(std::uint32_t begin, std::uint32_t end, const TextStyle& style,
                             TextDirection direction) {
    shaped_.clear();
    lineRuns_.clear();
    for (const FontRun& run : runs_) {
        const std::uint32_t b = std::max(run.begin, begin);
        const std::uint32_t e = std::min(run.end, end);
        if (b < e) lineRuns_.push_back({b - begin, e - begin, run.font});
    }
    const std::string_view text = std::string_view(rich_.text).substr(begin, end - begin);
    ShapeRuns(library_, text, lineRuns_, style.pixelSize, style.language, direction, shaped_);
    for (ShapedGlyph& glyph : shaped_)
        glyph.cluster += begin;
}

// Appends the line ranges of one paragraph, filling each line greedily. An empty paragraph still
// yields one empty range, so a blank line keeps its height. Ranges keep their trailing spaces;
// LayoutShaped trims them.
void TextLayouter::BreakParagraph(std::uint32_t begin, std::uint32_t end, const TextStyle& style,
                                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& lines) {
    if (style.maxWidth <= 0 || begin == end) {
        lines.emplace_back(begin, end);
        return;
    }
    const TextDirection direction =
        style.direction == TextDirection::Auto
            ? DetectDirection(std::string_view(rich_.text).substr(begin, end - begin))
            : style.direction;
    // Widths are measured once over the whole paragraph, per cluster in logical order; each line is
    // shaped again afterwards so its own bidi order and joins are right.
    ShapeLine(begin, end, style, direction);
    clusterAdvance_.assign(end - begin, 0.0f);
    // Indexed by byte, so the visual order of the glyphs does not matter. Several glyphs of one
    // cluster add up on its first byte, and bytes that start no cluster stay 0.
    for (const ShapedGlyph& glyph : shaped_)
        clusterAdvance_[glyph.cluster - begin] += glyph.xAdvance;
    const auto advance = [&](std::uint32_t from, std::uint32_t to) {
        float sum = 0;
        for (std::uint32_t i = from; i < to; ++i)
            sum += clusterAdvance_[i - begin];
        return sum;
    };
    const auto visibleEnd = [&](std::uint32_t from, std::uint32_t to) {
        while (to > from && IsTrailingSpace(rich_.text[to - 1]))
            --to;
        return to;
    };

    std::uint32_t lineStart = begin;
    float lineWidth = 0;  // of [lineStart, segment start), trailing spaces included
    std::uint32_t segmentStart = begin;
    while (segmentStart < end) {
        std::uint32_t segmentEnd = segmentStart;
        while (segmentEnd < end) {
            // The entry belongs to the boundary after this byte, so the byte itself is still part
            // of the segment.
            const char kind = breaks_[segmentEnd++];
            if (kind == LINEBREAK_ALLOWBREAK || kind == LINEBREAK_MUSTBREAK) break;
        }
        const float visible = advance(segmentStart, visibleEnd(segmentStart, segmentEnd));
        // Trailing spaces may hang over the edge. With a width of 100, a line at 60 and a word of
        // 35 plus a space of 10, 95 fits and the word stays; lineWidth then becomes 105, so the
        // next visible word starts a new line.
        if (lineStart < segmentStart && lineWidth + visible > style.maxWidth) {
            lines.emplace_back(lineStart, segmentStart);
            lineStart = segmentStart;
            lineWidth = 0;
        }
        if (lineStart == segmentStart && visible > style.maxWidth) {
            // One word wider than the box: cut it between characters (never inside one or before a mark).
            std::size_t i = segmentStart;
            float width = 0;
            while (i < segmentEnd) {
                const auto charStart = static_cast<std::uint32_t>(i);
                DecodeUtf8(rich_.text, i);
                std::size_t next = i;
                const bool markFollows = next < segmentEnd && IsCombining(DecodeUtf8(rich_.text, next));
                width += advance(charStart, static_cast<std::uint32_t>(i));
                if (markFollows) continue;
                // The second condition leaves at least one character on each line, even one wider
                // than the box. Five characters of 30 in a width of 100 reach 120 at the fourth,
                // so the cut falls before it, giving lines of three and two.
                if (width > style.maxWidth && charStart > lineStart) {
                    lines.emplace_back(lineStart, charStart);
                    lineStart = charStart;
                    width = advance(charStart, static_cast<std::uint32_t>(i));
                }
            }
            // The last piece stays open at its own width, so the following words can still join
            // it.
            lineWidth = width;
        } else {
            lineWidth += advance(segmentStart, segmentEnd);
        }
        segmentStart = segmentEnd;
    }
    if (lineStart < end) lines.emplace_back(lineStart, end);
}

void TextLayouter::Layout(std::string_view markup, const TextStyle& style, TextLayout& out) {
    if (cache_->Find(markup, style, out)) {
        ++counts_.cached;
        return;
    }
    // A refusal leaves out untouched but may have overwritten rich_, which is why LayoutShaped
    // parses the markup again.
    if (ComposeCounter(markup, style, out)) {
        ++counts_.composed;
        return;  // counters change every frame: keeping them would only push the captions out
    }
    LayoutShaped(markup, style, out);
    ++counts_.shaped;
    cache_->Store(markup, style, out);
}

void TextLayouter::ParseMarkup(std::string_view markup, const TextStyle& style) {
    if (style.richText) {
        ParseRichText(markup, style.color, rich_);
    } else {
        rich_.text.assign(markup);
        // One run over the whole text, present even when the text is empty, so later steps need no
        // special case for plain captions.
        rich_.runs.assign(1, StyleRun{0, static_cast<std::uint32_t>(rich_.text.size()), style.color, false});
    }
}

// Sets the text as a single line, one glyph per byte from left to right, which is why
// right-to-left captions are refused. Every refusal comes before the first write to out. Bold runs
// are refused too, since the glyphs all come from the one face looked up for the plain font.
bool TextLayouter::ComposeCounter(std::string_view markup, const TextStyle& input, TextLayout& out) {
    if (input.direction == TextDirection::RightToLeft) return false;
    ParseMarkup(markup, input);
    if (!CounterGlyphs::IsCounterText(rich_.text)) return false;
    for (const StyleRun& run : rich_.runs)
        if (run.bold) return false;
    // The same clamp and font fallback as in LayoutShaped; the two must agree, or a caption would
    // change its look with the route taken.
    const int pixelSize = std::clamp(input.pixelSize, 1, 1024);
    const FontId font = library_.Valid(input.font) ? input.font : library_.Find("Noto Sans");
    FT_Face base = library_.Face(font, pixelSize);
    if (base == nullptr) return false;
    // FreeType gives metrics in 64ths of a pixel, and the descender is normally negative: 1280 and
    // -320 become 20 and -5, for a height of 25.
    const float ascender = static_cast<float>(base->size->metrics.ascender) / 64.0f;
    const float descender = static_cast<float>(base->size->metrics.descender) / 64.0f;
    const CounterGlyphs::Face* face = counters_.FaceFor(font, pixelSize, input.language);
    if (!face) return false;
    float pen = 0;
    for (char c : rich_.text)
        pen += face->byCharacter[static_cast<unsigned char>(c)].xAdvance;
    if (input.maxWidth > 0 && pen > input.maxWidth) return false;  // the line breaker decides

    out.text.assign(rich_.text);
    out.glyphs.clear();
    out.lines.clear();
    out.pixelSize = pixelSize;
    out.width = input.maxWidth > 0 ? input.maxWidth : pen;
    out.height = ascender - descender;
    // Without a maximum width the block is as wide as the text and the slack is 0. In a width of
    // 200 with text of 80, centring shifts by 60 and right alignment by 120.
    const float slack = input.align == TextAlign::Left     ? 0.0f
                        : input.align == TextAlign::Center ? (out.width - pen) * 0.5f
                                                           : out.width - pen;
    float x = 0;
    for (std::uint32_t i = 0; i < rich_.text.size(); ++i) {
        const CounterGlyphs::Glyph& g = face->byCharacter[static_cast<unsigned char>(rich_.text[i])];
        // Offsets grow upwards in the font while the block's y grows downwards, hence the
        // subtraction.
        out.glyphs.push_back({g.font, g.glyphId, x + g.xOffset + slack, ascender - g.yOffset,
                              rich_.RunAt(i).color, false, i, 0});
        x += g.xAdvance;
    }
    out.lines.push_back({0, static_cast<std::uint32_t>(rich_.text.size()), pen, ascender});
    return true;
}

void TextLayouter::LayoutShaped(std::string_view markup, const TextStyle& input, TextLayout& out) {
    out.text.clear();
    out.glyphs.clear();
    out.lines.clear();
    out.width = 0;
    out.height = 0;
    TextStyle style = input;  // small; copied so the font can be replaced by a fallback below
    style.pixelSize = std::clamp(style.pixelSize, 1, 1024);
    out.pixelSize = style.pixelSize;
    ParseMarkup(markup, style);
    // Done before fonts, breaks and shaping, so that all of them and the offsets into out.text
    // refer to the same bytes.
    SanitizeUtf8(rich_.text);
    out.text = rich_.text;

    if (!library_.Valid(style.font)) style.font = library_.Find("Noto Sans");
    FT_Face base = library_.Face(style.font, style.pixelSize);
    if (base == nullptr) return;  // no font on this machine: Find has said so in the log
    const float ascender = static_cast<float>(base->size->metrics.ascender) / 64.0f;
    const float descender = static_cast<float>(base->size->metrics.descender) / 64.0f;
    const float lineHeight = static_cast<float>(base->size->metrics.height) / 64.0f * style.lineSpacing;

    BuildFontRuns(style);
    const auto size = static_cast<std::uint32_t>(rich_.text.size());
    // One entry per byte, as the line-breaking library expects. The language passes below edit the
    // table it has filled, so they must follow it.
    breaks_.assign(size, LINEBREAK_NOBREAK);
    if (size > 0) {
        InitLineBreakingOnce();
        set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(rich_.text.data()), size,
                            style.language.empty() ? nullptr : style.language.c_str(), breaks_.data());
        if (IsLanguage(style.language, "ko")) KeepKoreanWordsTogether(rich_.text, breaks_);
        if (IsLanguage(style.language, "ja") || IsLanguage(style.language, "zh"))
            KeepSmallKanaOnTheirLine(rich_.text, breaks_);
    }

    // Paragraphs end at line feeds; each is broken into lines on its own.
    lineRanges_.clear();
    std::uint32_t paragraphStart = 0;
    // Runs one step past the last byte to close the final paragraph; the size test comes first, so
    // that byte is not examined. "a\n\nb" gives 0-1, 2-2 and 3-4.
    for (std::uint32_t i = 0; i <= size; ++i) {
        if (i == size || rich_.text[i] == '\n') {
            BreakParagraph(paragraphStart, i, style, lineRanges_);
            paragraphStart = i + 1;
        }
    }
    // The loop gives an empty text one empty line; dropping it leaves an empty caption with no
    // lines and no height.
    if (size == 0) lineRanges_.clear();

    float blockWidth = 0;
    for (std::size_t lineIndex = 0; lineIndex < lineRanges_.size(); ++lineIndex) {
        auto [begin, end] = lineRanges_[lineIndex];
        // Trimmed before shaping, so that hanging spaces add nothing to the line's width or its
        // alignment.
        while (end > begin && IsTrailingSpace(rich_.text[end - 1]))
            --end;
        TextLine line{begin, end, 0, ascender + static_cast<float>(lineIndex) * lineHeight};
        const TextDirection direction =
            style.direction == TextDirection::Auto
                ? DetectDirection(std::string_view(rich_.text).substr(begin, end - begin))
                : style.direction;
        ShapeLine(begin, end, style, direction);
        float pen = 0;
        for (const ShapedGlyph& glyph : shaped_) {
            // Glyphs come in visual order, so the style is looked up by byte offset. A ligature
            // across two colours takes that of its first character.
            const StyleRun& look = rich_.RunAt(glyph.cluster);
            out.glyphs.push_back({glyph.font, glyph.glyphId, pen + glyph.xOffset,
                                  line.baseline - glyph.yOffset, look.color, look.bold, glyph.cluster,
                                  static_cast<std::uint16_t>(lineIndex)});
            pen += glyph.xAdvance;
        }
        line.width = pen;
        blockWidth = std::max(blockWidth, pen);
        out.lines.push_back(line);
    }
    out.width = style.maxWidth > 0 ? style.maxWidth : blockWidth;
    if (!out.lines.empty()) {
        // Only the steps between baselines use the line height: three lines at 30 with ascender 20
        // and descender -5 give 60 + 25 = 85.
        out.height = static_cast<float>(out.lines.size() - 1) * lineHeight + ascender - descender;
    }
    // Alignment waits until all lines are placed, because without a maximum width the block's
    // width is that of its widest line. Lines of 80 and 120 centred shift the first by 20.
    if (style.align != TextAlign::Left) {
        for (PositionedGlyph& glyph : out.glyphs) {
            const float slack = out.width - out.lines[glyph.line].width;
            glyph.x += style.align == TextAlign::Center ? slack * 0.5f : slack;
        }
    }
}

}  // namespace qr
