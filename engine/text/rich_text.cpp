/*
 * Splits caption markup into plain text and a list of style runs that cover it. ParseRichText
 * walks the markup once, keeping a stack of colours and a count of open bold tags; each accepted
 * tag changes one of them and starts a run at the current end of the text. ParseColor decides
 * whether a colour tag is accepted, and RunAt later finds the run for a position in the finished
 * text.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <cctype>

namespace qr {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 24> kNamedColors{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},    {"pink", 0xFFC0CB},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

struct Style {
    Color color;
    bool bold = false;
};

}  // namespace

// Accepts #rgb, #rrggbb, #rrggbbaa or a name from the table in either case; other input, the empty
// string included, gives nullopt. A short digit is doubled by multiplying by 17: in "#f80", f
// becomes 255 and 8 becomes 136. Alpha is 1 unless eight digits are given.
std::optional<Color> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        std::uint32_t digits[8] = {};
        // Checking the length first also keeps the loop below inside the eight-element array.
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (std::size_t i = 0; i < hex.size(); ++i) {
            const int d = HexDigit(hex[i]);
            if (d < 0) return std::nullopt;
            digits[i] = static_cast<std::uint32_t>(d);
        }
        if (hex.size() == 3) {
            return Color(digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1.0f);
        }
        auto byte = [&](std::size_t i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
        return Color(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f);
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(named.name, value)) return Color::Hex(named.rgb);
    }
    return std::nullopt;
}

// Finds the last run that begins at or before the index. With runs beginning at 0, 5 and 9, index
// 6 gives the second. An index past the end of the text gives the last run.
const StyleRun& RichText::RunAt(std::uint32_t index) const {
    static const StyleRun kEmpty;
    if (runs.empty()) return kEmpty;
    // Runs are few (one per tag); a binary search keeps long notes cheap all the same.
    std::size_t low = 0;
    std::size_t high = runs.size() - 1;
    while (low < high) {
        // Rounds up so that low = mid always advances; rounding down would loop forever once high
        // is low + 1.
        const std::size_t mid = (low + high + 1) / 2;
        if (runs[mid].begin <= index) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return runs[low];
}

// Run positions count characters of out.text, with the tags removed: "a<b>c</b>d" gives "acd" with
// runs 0-1, 1-2 (bold) and 2-3. The markup must not point into out.text, which is cleared before
// the markup is read.
void ParseRichText(std::string_view markup, Color baseColor, RichText& out) {
    out.text.clear();
    out.runs.clear();
    out.text.reserve(markup.size());
    // Small fixed stacks: deeper nesting than this is not written by anyone; beyond it tags show as text.
    constexpr std::size_t kMaxDepth = 16;
    std::array<Color, kMaxDepth> colors{};
    // Colour and bold are tracked apart, so their tags may overlap: in
    // "<b><color=red>x</b>y</color>" the y is red but not bold.
    std::size_t colorDepth = 0;
    std::size_t boldDepth = 0;
    auto current = [&]() {
        return Style{colorDepth > 0 ? colors[colorDepth - 1] : baseColor, boldDepth > 0};
    };
    // Called after each accepted tag. Dropping a run that has no text yet, then comparing with the
    // one before it, keeps neighbouring runs different: "a<b></b>c" ends up as a single run.
    auto startRun = [&]() {
        const Style style = current();
        const auto at = static_cast<std::uint32_t>(out.text.size());
        if (!out.runs.empty() && out.runs.back().begin == at) out.runs.pop_back();  // empty run: replace it
        if (!out.runs.empty() && out.runs.back().color == style.color && out.runs.back().bold == style.bold) {
            return;  // same look continues
        }
        out.runs.push_back({at, at, style.color, style.bold});
    };
    startRun();

    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            // Without a closing bracket, or with a tag that is not accepted, only the '<' is
            // copied as text and scanning resumes at the next character. So "<<b>x" gives "<x"
            // with a bold x.
            const std::size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = markup.substr(i + 1, close - i - 1);
                bool taken = false;
                if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
                    std::string_view value = tag.substr(6);
                    // The size check stops a lone quote from counting as both the opening and the
                    // closing one.
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front()) {
                        value = value.substr(1, value.size() - 2);
                    }
                    if (const auto color = ParseColor(value); color && colorDepth < kMaxDepth) {
                        colors[colorDepth++] = *color;
                        taken = true;
                    }
                } else if (EqualsIgnoreCase(tag, "/color") && colorDepth > 0) {
                    --colorDepth;
                    taken = true;
                } else if (EqualsIgnoreCase(tag, "b") && boldDepth < kMaxDepth) {
                    ++boldDepth;
                    taken = true;
                } else if (EqualsIgnoreCase(tag, "/b") && boldDepth > 0) {
                    --boldDepth;
                    taken = true;
                }
                if (taken) {
                    startRun();
                    i = close + 1;
                    continue;
                }
            }
        }
        out.text.push_back(markup[i]);
        ++i;
    }
    // Close the runs: each ends where the next begins.
    if (out.runs.size() > 1 && out.runs.back().begin == out.text.size()) out.runs.pop_back();
    // A trailing run without text has just been dropped unless it is the only one, so even empty
    // markup leaves one run, from 0 to 0.
    for (std::size_t r = 0; r < out.runs.size(); ++r) {
        out.runs[r].end =
            r + 1 < out.runs.size() ? out.runs[r + 1].begin : static_cast<std::uint32_t>(out.text.size());
    }
}

RichText ParseRichText(std::string_view markup, Color baseColor) {
    RichText out;
    ParseRichText(markup, baseColor, out);
    return out;
}

}  // namespace qr
