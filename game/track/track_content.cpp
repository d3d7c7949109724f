/*
 * Reads scenes and track segments from text files and checks that they can be played.
 * LoadTrackContent reads scenes.txt, then the segment files in sorted order; the parsers append to
 * one TrackContent and go on after a bad line, so a single load can report many problems.
 * ValidateTrackContent runs last because scenes and segments refer to each other across files. It
 * uses CheckFairness to look for a way through each segment. Problems are collected in the shared
 * error list with file and line.
 */
#include "game/track/track_content.h"

#include "game/track/track_play_rules.h"

#include "engine/core/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace qr {

namespace {

using namespace TrackGeometry;
using namespace TrackLimits;

// The views point into the text given to SplitLines, so a Line must not outlive that text;
// whatever is kept is copied into a string first.
struct Line {
    int number = 0;
    std::vector<std::string_view> words;  // words before the first key=value
    std::vector<std::pair<std::string_view, std::string_view>> keys;
};

// Turns "barrier jump lane=1 z=10 # note" into the words barrier and jump and the keys lane and z.
// Blank and comment lines are counted but not returned, so the numbers in messages match the file.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // The cut is made wherever '#' stands, even inside a value, so no code or label can
        // contain one.
        if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size()) {
            // '\r' counts as a blank, which lets files with Windows line ends through without a
            // stray character on the last word.
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r'))
                ++i;
            std::size_t j = i;
            while (j < raw.size() && raw[j] != ' ' && raw[j] != '\t' && raw[j] != '\r')
                ++j;
            if (j > i) {
                std::string_view word = raw.substr(i, j - i);
                // The first '=' splits, so "a=b=c" is key a with value "b=c". A word without '='
                // goes to words even when it follows a key, and "z=" gives an empty value that the
                // number parsers refuse.
                if (const std::size_t eq = word.find('='); eq != std::string_view::npos)
                    line.keys.emplace_back(word.substr(0, eq), word.substr(eq + 1));
                else
                    line.words.push_back(word);
            }
            i = j;
        }
        if (!line.words.empty() || !line.keys.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// Holds references to the caller's file name and error list, so it is for use within that call.
// Reporting does not stop the parse; the caller decides whether to skip the line.
struct Reporter {
    const std::string& file;
    std::vector<ContentError>& errors;
    void operator()(int line, std::string message) const {
        errors.push_back({file, line, std::move(message)});
    }
};

// The whole text must be one finite number: "1.5x" fails because characters are left over, and
// "inf" fails the finite test. The output may already be written when this returns false, so
// callers should use it only on true.
bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    // from_chars accepts no leading plus sign, so one is skipped by hand.
    if (*begin == '+') ++begin;
    if (begin != text.data() + text.size() && *begin == '-' && begin != text.data()) return false;  // "+-1"
    auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// Refuses "+5", "1.0" and a number too large for int, as from_chars reports an error or stops
// before the end of the text.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Any other word leaves the output as it was, so a default set beforehand survives.
bool ParseYesNo(std::string_view text, bool& out) {
    if (text == "yes") return out = true, true;
    if (text == "no") return out = false, true;
    return false;
}

// A word of the file as messages quote it: at most kQuoteBytes bytes (not cutting a UTF-8 sequence) and
// "..." after a longer one, so a line of junk cannot turn one message into a megabyte.
std::string Excerpt(std::string_view word) {
    constexpr std::size_t kQuoteBytes = 32;
    if (word.size() <= kQuoteBytes) return std::string(word);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts at
    // byte 31, byte 32 is such a byte, so the cut moves back to 31 and the character is left out
    // whole.
    std::size_t cut = kQuoteBytes;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(word.substr(0, cut)) + "...";
}

// Gives "above 0, at most 40" when the lower bound is excluded and "0 to 40" when it is allowed.
std::string RangeText(float min, float max, bool minExcluded) {
    std::ostringstream text;
    if (minExcluded)
        text << "above " << min << ", at most " << max;
    else
        text << min << " to " << max;
    return text.str();
}

// Empty items are dropped: "A01,,B02," gives A01 and B02.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (comma != 0) out.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// Built on the first call and shared afterwards. The keys are the exact, case-sensitive spellings
// that a pickup line uses, so changing one breaks the files that use it.
const std::map<std::string_view, TypeItems>& ItemNames() {
    static const std::map<std::string_view, TypeItems> names = {{"coin", TypeItems::coin},
                                                                {"key", TypeItems::key},
                                                                {"sneaker", TypeItems::sneaker},
                                                                {"magnet", TypeItems::magnet},
                                                                {"jetpack", TypeItems::jetpack},
                                                                {"trampoline", TypeItems::trampoline},
                                                                {"xpoint", TypeItems::xpoint},
                                                                {"hoverboard", TypeItems::hoverboard},
                                                                {"scoreBooster", TypeItems::scoreBooster},
                                                                {"headStart", TypeItems::headStart},
                                                                {"mysteryBox", TypeItems::mysteryBox},
                                                                {"hoverbike", TypeItems::hoverbike},
                                                                {"balloon", TypeItems::balloon},
                                                                {"missions", TypeItems::missions},
                                                                {"challenge", TypeItems::challenge},
                                                                {"nextGate", TypeItems::nextGate},
                                                                {"roadBonus", TypeItems::roadBonus},
                                                                {"boxBonus", TypeItems::boxBonus},
                                                                {"startTunner", TypeItems::startTunner},
                                                                {"endTunner", TypeItems::endTunner}};
    return names;
}

// Keys each kind accepts.
const char* AllowedKeys(TrackObjectKind kind) {
    // Each list begins and ends with a blank and ParseObject searches for the key with a blank on
    // both sides. That makes it match whole names: "le" is not found in " len ". A new key must
    // keep this form.
    switch (kind) {
        case TrackObjectKind::barrier:
            return " lane z len type fall percent other skis ";
        case TrackObjectKind::train:
            return " lane z len move percent warn other ";
        case TrackObjectKind::ramp:
            return " lane z len ";
        case TrackObjectKind::coins:
            return " lane z count step y height percent other high ";
        case TrackObjectKind::pickup:
            return " lane z y percent other high ";
        case TrackObjectKind::wall:
            return " z len skis ";
        case TrackObjectKind::roof:
            return " z len y ";
        case TrackObjectKind::platform:
            return " lane z len percent ";
        case TrackObjectKind::light:
            return " lane z ";
    }
    return " ";
}

// Sets the defaults for the kind first and lets the keys override them afterwards. first is the
// index of the kind's word: 0 on a plain line, 2 after "instead" and its label. Wrong words end
// the call at once, while bad keys are reported one after another before it returns false. The
// caller must drop the object on false, since it may be half filled.
bool ParseObject(const Line& line, std::size_t first, TrackObjectSpec& o, const Reporter& report) {
    const auto& w = line.words;
    const std::string_view kind = w[first];
    std::string_view sub = first + 1 < w.size() ? w[first + 1] : std::string_view();
    // Checks the second word against the choices for this kind; the message lists them, as in
    // "expected left|right".
    auto needSub = [&](std::initializer_list<std::string_view> options) {
        for (std::string_view s : options)
            if (s == sub) return true;
        std::string list;
        for (std::string_view s : options)
            list += (list.empty() ? "" : "|") + std::string(s);
        report(line.number, std::string(kind) + ": expected " + list +
                                (sub.empty() ? "" : ", found '" + Excerpt(sub) + "'"));
        return false;
    };
    // Counts the words the kind has consumed; a word left over after that is an error.
    std::size_t used = first + 1;
    if (kind == "barrier") {
        o.kind = TrackObjectKind::barrier;
        if (!needSub({"jump", "roll", "block", "slow"})) return false;
        o.shape = sub == "jump"    ? BarrierShape::jump
                  : sub == "roll"  ? BarrierShape::roll
                  : sub == "block" ? BarrierShape::block
                                   : BarrierShape::slow;
        // These are starting values: a block is 2 long and the other shapes 1, and a slow barrier
        // gets its own type. The len and type keys are read later and replace them.
        o.length = o.shape == BarrierShape::block ? 2.0f : 1.0f;
        o.typeBarrier = o.shape == BarrierShape::slow ? TypeBarrier::slowSpeed : TypeBarrier::normal;
        used = first + 2;
    } else if (kind == "train") {
        o.kind = TrackObjectKind::train;
        o.length = 20;
    } else if (kind == "ramp") {
        o.kind = TrackObjectKind::ramp;
        o.length = 6;
        o.typeBarrier = TypeBarrier::neverFall;
    } else if (kind == "coins") {
        o.kind = TrackObjectKind::coins;
        if (!needSub({"line", "arc", "roof"})) return false;
        o.pattern = sub == "line" ? CoinPattern::line : sub == "arc" ? CoinPattern::arc : CoinPattern::roof;
        o.count = 5;
        used = first + 2;
    } else if (kind == "pickup") {
        o.kind = TrackObjectKind::pickup;
        auto it = ItemNames().find(sub);
        if (it == ItemNames().end()) {
            report(line.number, "pickup: unknown kind '" + Excerpt(sub) + "'");
            return false;
        }
        o.item = it->second;
        o.length = 0;
        used = first + 2;
    } else if (kind == "wall") {
        o.kind = TrackObjectKind::wall;
        if (!needSub({"left", "right"})) return false;
        o.leftSide = sub == "left";
        o.length = 5;
        used = first + 2;
    } else if (kind == "roof") {
        o.kind = TrackObjectKind::roof;
        // Stored in o.y before the keys are read, so y= on a roof line replaces it.
        o.y = 9;
        o.length = 10;
    } else if (kind == "platform") {
        o.kind = TrackObjectKind::platform;
        o.length = 5;
        o.percentShow = 0;  // for platforms: the chance that a touch sinks it
    } else if (kind == "light") {
        o.kind = TrackObjectKind::light;
        o.length = 0;
    } else {
        report(line.number, "unknown keyword '" + Excerpt(kind) + "'");
        return false;
    }
    // Catches a stray word such as the second one in "train fast", which would otherwise be
    // ignored.
    if (used < w.size()) {
        report(line.number, "unexpected word '" + Excerpt(w[used]) + "'");
        return false;
    }
    const std::string allowed = AllowedKeys(o.kind);
    bool ok = true;
    for (const auto& entry : line.keys) {
        // Plain names, not a structured binding: the lambdas below capture them.
        const std::string_view key = entry.first;
        const std::string_view value = entry.second;
        if (allowed.find(" " + std::string(key) + " ") == std::string::npos) {
            report(line.number, std::string(kind) + ": unknown key '" + Excerpt(key) + "'");
            ok = false;
            continue;
        }
        auto badNumber = [&] {
            report(line.number,
                   std::string(kind) + ": bad number '" + Excerpt(value) + "' for " + std::string(key));
            ok = false;
        };
        auto outOfRange = [&](const std::string& range) {
            report(line.number, std::string(kind) + ": " + std::string(key) + " " + Excerpt(value) +
                                    " out of range (" + range + ")");
            ok = false;
        };
        // A number is stored only when it is in range, so what the checks see is always sane.
        auto number = [&](float min, float max, bool minExcluded, float& target) {
            float parsed = 0;
            if (!ParseFloat(value, parsed)) return badNumber();
            // The bounds are allowed values unless minExcluded is set, so z=0 passes while len=0
            // is refused.
            if (parsed < min || parsed > max || (minExcluded && parsed == min))
                return outOfRange(RangeText(min, max, minExcluded));
            target = parsed;
        };
        auto percent = [&](int& target) {
            int parsed = 0;
            if (!ParseInt(value, parsed)) return badNumber();
            if (parsed < 0 || parsed > 100) {
                report(line.number, std::string(kind) + ": " + std::string(key) + " must be 0 to 100");
                ok = false;
                return;
            }
            target = parsed;
        };
        // Lanes run from -1 to 1 with 0 in the middle; CheckFairness adds 1 to use them as an
        // index, so a value outside this range must not be stored.
        if (key == "lane") {
            int lane = 0;
            if (!ParseInt(value, lane))
                badNumber();
            else if (lane < -1 || lane > 1)
                report(line.number, "lane " + Excerpt(value) + " out of range (-1, 0, 1)"), ok = false;
            else
                o.lane = lane;
        } else if (key == "z") {
            number(0, kMaxSegmentLength, false, o.z);
        } else if (key == "len") {
            number(0, kMaxSegmentLength, true, o.length);
        } else if (key == "y") {
            number(kMinBaseHeight, kMaxBaseHeight, false, o.y);
        } else if (key == "step") {
            number(0, kMaxCoinStep, true, o.step);
        } else if (key == "height") {
            number(-kMaxArcHeight, kMaxArcHeight, false, o.arcHeight);
        } else if (key == "move") {
            // A negative speed moves the train toward the hero and 0 leaves it standing; a
            // positive one is refused. CheckFairness and the roof coin check depend on that
            // meaning.
            number(-kMaxTrainSpeed, 0, false, o.speedMove);
        } else if (key == "count") {
            int count = 0;
            if (!ParseInt(value, count))
                badNumber();
            else if (count < 1 || count > kMaxCoinCount)
                outOfRange("1 to " + std::to_string(kMaxCoinCount));
            else
                o.count = count;
        } else if (key == "percent") {
            percent(o.percentShow);
        } else if (key == "warn") {
            percent(o.percentPlay);
        } else if (key == "other") {
            o.other = std::string(value);  // an unknown label is reported by the checks
        } else if (key == "skis" || key == "high") {
            // After a bad word the flag is still stored as false, but ok is false by then and the
            // object is not kept.
            bool flag = false;
            if (!ParseYesNo(value, flag)) {
                report(line.number, std::string(kind) + ": " + std::string(key) + " must be yes or no");
                ok = false;
            }
            (key == "skis" ? o.supportSkis : o.heightItem) = flag;
        } else if (key == "type") {
            static const std::map<std::string_view, TypeBarrier> types = {
                {"normal", TypeBarrier::normal},
                {"alwaysFall", TypeBarrier::alwaysFall},
                {"neverFall", TypeBarrier::neverFall},
                {"slowSpeed", TypeBarrier::slowSpeed}};
            auto it = types.find(value);
            if (it == types.end())
                report(line.number, "barrier: unknown type '" + Excerpt(value) + "'"), ok = false;
            else
                o.typeBarrier = it->second;
        } else if (key == "fall") {
            static const std::map<std::string_view, TypeFalling> falls = {
                {"front", TypeFalling::front},
                {"back", TypeFalling::back},
                {"backScene", TypeFalling::backScene}};
            auto it = falls.find(value);
            if (it == falls.end())
                report(line.number, "barrier: unknown fall '" + Excerpt(value) + "'"), ok = false;
            else
                o.typeFalling = it->second;
        }
    }
    // Worked out after the loop because count and step may come in either order. Five coins with
    // step 3 span 4 * 3 = 12, and a single coin has length 0.
    if (o.kind == TrackObjectKind::coins) o.length = static_cast<float>(o.count - 1) * o.step;
    if (o.kind == TrackObjectKind::light && o.lane == 0)
        report(line.number, "light: lane must be -1 or 1 (the side)"), ok = false;
    return ok;
}

}  // namespace

// A roll barrier hangs in the air with its underside fixed at 2, whatever y is; other objects
// start at their own y.
float TrackObjectSpec::Bottom() const {
    if (kind == TrackObjectKind::barrier && shape == BarrierShape::roll) return 2.0f;
    return y;
}

// Solid objects have fixed tops by shape, which Classify and the overlap checks compare with their
// bottoms. A roof is 1 thick, and the remaining kinds have no height of their own.
float TrackObjectSpec::Top() const {
    switch (kind) {
        case TrackObjectKind::barrier:
            switch (shape) {
                case BarrierShape::jump:
                    return 1.5f;
                case BarrierShape::roll:
                    return 4.0f;
                case BarrierShape::block:
                    return 6.0f;
                case BarrierShape::slow:
                    return 1.0f;
            }
            return 0;
        case TrackObjectKind::train:
        case TrackObjectKind::ramp:
            return 5.0f;
        case TrackObjectKind::roof:
            return y + 1.0f;
        default:
            return y;
    }
}

// Walls, roofs and platforms are left out on purpose: the lane checks that use this deal with what
// stands in the hero's way, and walls get an overlap test of their own.
bool TrackObjectSpec::IsSolidInLane() const {
    return kind == TrackObjectKind::barrier || kind == TrackObjectKind::train ||
           kind == TrackObjectKind::ramp;
}

// Searches in file order, so the first of two segments with the same code is returned, and null if
// there is none. The pointer lasts until the segment list changes.
const SegmentSpec* TrackContent::FindSegment(std::string_view code) const {
    for (const SegmentSpec& s : segments)
        if (s.code == code) return &s;
    return nullptr;
}

std::string ContentError::ToString() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Reads line by line with current as the open segment. Results are added to what out already
// holds, so several files can fill one TrackContent.
void ParseSegmentsText(std::string_view text, const std::string& file, TrackContent& out,
                       std::vector<ContentError>& errors) {
    Reporter report{file, errors};
    SegmentSpec* current = nullptr;
    for (const Line& line : SplitLines(text)) {
        if (line.words.empty()) {
            report(line.number, "a line must start with a keyword");
            continue;
        }
        const std::string_view keyword = line.words[0];
        if (keyword == "segment") {
            if (line.words.size() != 2) {
                report(line.number, "segment: expected one code");
                // With no segment open, the object lines that follow are reported too instead of
                // landing in the previous segment.
                current = nullptr;
                continue;
            }
            SegmentSpec segment;
            segment.code = std::string(line.words[1]);
            segment.file = file;
            segment.line = line.number;
            // The terrain controller joins the codes on the track with ';' and splits them there
            // again, so such a code would come back as two.
            if (segment.code.find(';') != std::string::npos)
                report(line.number, "segment: a code must not contain ';'");
            // A bad key is reported but the segment keeps its default and stays in the list, so
            // its objects are still read and checked.
            for (const auto& [key, value] : line.keys) {
                if (key == "length") {
                    float length = 0;
                    if (!ParseFloat(value, length))
                        report(line.number, "segment: bad number '" + Excerpt(value) + "' for length");
                    else if (length <= 0 || length > kMaxSegmentLength)
                        report(line.number, "segment: length " + Excerpt(value) + " out of range (" +
                                                RangeText(0, kMaxSegmentLength, true) + ")");
                    else
                        segment.length = length;
                } else if (key == "menu") {
                    if (!ParseYesNo(value, segment.supportMenu))
                        report(line.number, "segment: menu must be yes or no");
                } else if (key == "ground") {
                    if (!ParseYesNo(value, segment.ground))
                        report(line.number, "segment: ground must be yes or no");
                } else if (key == "alt") {
                    segment.alternatives = SplitList(value);
                } else if (key == "percent") {
                    int percent = 0;
                    if (!ParseInt(value, percent) || percent < 0 || percent > 100)
                        report(line.number, "segment: percent must be 0 to 100");
                    else
                        segment.percentRan = percent;
                } else {
                    report(line.number, "segment: unknown key '" + Excerpt(key) + "'");
                }
            }
            out.segments.push_back(std::move(segment));
            // Adding a segment may move the stored ones in memory, so the pointer is taken again
            // after each push and not kept across the next.
            current = &out.segments.back();
            continue;
        }
        // Closing a segment is optional before the next "segment" line, which opens a new one by
        // itself; after "end", an object line is an error.
        if (keyword == "end") {
            current = nullptr;
            continue;
        }
        if (!current) {
            report(line.number, "'" + Excerpt(keyword) + "' outside a segment");
            continue;
        }
        // The checks compare objects and coins pairwise, so a segment's contents are bounded.
        if (current->objects.size() >= kMaxObjectsPerSegment) {
            report(line.number, "segment " + Excerpt(current->code) + ": more than " +
                                    std::to_string(kMaxObjectsPerSegment) + " objects");
            continue;
        }
        TrackObjectSpec object;
        object.line = line.number;
        std::size_t first = 0;
        // In "instead a1 barrier jump z=10" the label is a1 and the object's own words start at
        // index 2. Three words are the least that can hold a label and a kind.
        if (keyword == "instead") {
            if (line.words.size() < 3) {
                report(line.number, "instead: expected a label and an object");
                continue;
            }
            object.instead = true;
            object.label = std::string(line.words[1]);
            first = 2;
        }
        // A refused object is not stored, so the later checks work without it and may miss
        // conflicts it would have caused.
        if (!ParseObject(line, first, object, report)) continue;
        if (object.kind == TrackObjectKind::coins) {
            int coins = object.count;
            for (const TrackObjectSpec& placed : current->objects)
                if (placed.kind == TrackObjectKind::coins) coins += placed.count;
            if (coins > kMaxCoinsPerSegment) {
                report(line.number, "segment " + Excerpt(current->code) + ": more than " +
                                        std::to_string(kMaxCoinsPerSegment) + " coins");
                continue;
            }
        }
        current->objects.push_back(std::move(object));
    }
}

// Scene files hold just words. A "scene" line opens a scene and the "codes" lines after it append
// to it in order, so a long road can be split over several lines and a code may occur more than
// once.
void ParseScenesText(std::string_view text, const std::string& file, TrackContent& out,
                     std::vector<ContentError>& errors) {
    Reporter report{file, errors};
    SceneSpec* current = nullptr;
    for (const Line& line : SplitLines(text)) {
        const std::string_view keyword = line.words.empty() ? std::string_view() : line.words[0];
        // The line is reported but its words are still used, so one stray key does not make the
        // following codes lines fail as well.
        if (!line.keys.empty())
            report(line.number, "scenes: unexpected '" + Excerpt(line.keys[0].first) + "='");
        if (keyword == "scene") {
            if (line.words.size() != 3 || (line.words[2] != "normal" && line.words[2] != "bonus")) {
                report(line.number, "scene: expected a name and normal|bonus");
                current = nullptr;
                continue;
            }
            out.scenes.push_back(
                {std::string(line.words[1]), line.words[2] == "bonus", {}, file, line.number});
            // Taken again after the push, since adding a scene may move the earlier ones.
            current = &out.scenes.back();
        } else if (keyword == "codes") {
            if (!current) {
                report(line.number, "'codes' outside a scene");
                continue;
            }
            for (std::size_t i = 1; i < line.words.size(); ++i)
                current->codes.emplace_back(line.words[i]);
        } else {
            report(line.number, "unknown keyword '" + Excerpt(keyword) + "'");
        }
    }
}

namespace {

struct Point {
    float x, y, z;
};

// Coin centres of a coin object, in segment coordinates (z from the near end).
void CoinPoints(const TrackObjectSpec& o, std::vector<Point>& out) {
    // Coins float 1 above the object's y, and roof coins sit at a fixed 6, one above a train's top
    // of 5. An arc adds half a sine wave: 5 coins with arcHeight 4 from y 0 sit at 1, 3.83, 5,
    // 3.83 and 1. A single coin skips the arc, which would divide by zero.
    for (int i = 0; i < o.count; ++i) {
        float y = o.y + 1.0f;
        if (o.pattern == CoinPattern::roof) y = 6.0f;
        if (o.pattern == CoinPattern::arc && o.count > 1)
            y += o.arcHeight * std::sin(kPi * static_cast<float>(i) / static_cast<float>(o.count - 1));
        out.push_back({o.x(), y, o.z + static_cast<float>(i) * o.step});
    }
}

}  // namespace

// Shared with the fairness sampler.
static bool Covers(const TrackObjectSpec& o, float depth) {
    // The small margin keeps a sample that falls exactly on an end inside the object in spite of
    // float rounding.
    return depth >= o.z - 1e-4f && depth <= o.farZ() + 1e-4f;
}

enum class LaneState { free, jump, roll, blocked };

// Tells what an obstacle asks of a hero in its lane. One that starts at or above the hero's height
// asks nothing. A barrier up to 3 long can be jumped if its top leaves 1.5 of the jump height to
// spare, or rolled under if its underside leaves 0.25 over the rolling hero. What remains, trains
// and ramps included, blocks the lane.
static LaneState Classify(const TrackObjectSpec& o) {
    if (o.Bottom() >= kHeroHeight) return LaneState::free;
    if (o.kind == TrackObjectKind::barrier) {
        if (o.Top() <= kJumpHeight - 1.5f && o.length <= 3.0f) return LaneState::jump;
        if (o.Bottom() >= kRollHeight + 0.25f && o.length <= 3.0f) return LaneState::roll;
    }
    return LaneState::blocked;
}

FairnessResult CheckFairness(const SegmentSpec& segment) {
    FairnessResult result;
    // The loader never stores such a length; a segment built in code could still bring one.
    if (!(segment.length > 0 && segment.length <= kMaxSegmentLength)) {
        // The condition is written as a negation so that a length that is not a number fails it as
        // well; such a length would spoil the sample count below.
        result.fair = false;
        result.reason = "length out of range (" + RangeText(0, kMaxSegmentLength, true) + ")";
        return result;
    }
    // Both ends are sampled: with a step of 0.5, a length of 20 gives 41 samples.
    const int samples = static_cast<int>(std::floor(segment.length / kDepthStep)) + 1;
    auto depthOf = [](int k) { return static_cast<float>(k) * kDepthStep; };
    // open[lane][k]: the hero can be in this lane at this depth (running, jumping or rolling).
    const auto at = [samples](int lane, int k) {
        // Each lane has one more cell than there are samples. openRun reads the cell after the
        // last sample, and that extra cell holds 0.
        return static_cast<std::size_t>(lane) * static_cast<std::size_t>(samples + 1) +
               static_cast<std::size_t>(k);
    };
    std::vector<std::uint8_t> open(at(3, 0), 1);
    for (int lane = -1; lane <= 1; ++lane) {
        for (int k = 0; k < samples; ++k) {
            const float d = depthOf(k);
            bool ok = true;
            // Without ground a lane is closed by default and opens just where a platform in that
            // lane covers the depth; obstacles can still close it again.
            if (!segment.ground) {
                ok = false;
                for (const TrackObjectSpec& o : segment.objects)
                    if (o.kind == TrackObjectKind::platform && o.lane == lane && Covers(o, d)) ok = true;
            }
            for (const TrackObjectSpec& o : segment.objects) {
                if (!ok) break;
                if (!o.IsSolidInLane() || o.lane != lane) continue;
                // A moving train sweeps its lane toward the hero: the whole lane counts as blocked.
                const bool covers = o.speedMove < 0 ? d <= o.farZ() : Covers(o, d);
                // Barriers that can be jumped or rolled under leave the lane open, as the hero
                // stays in it.
                if (covers && (o.speedMove < 0 || Classify(o) == LaneState::blocked)) ok = false;
            }
            open[at(lane + 1, k)] = ok;
        }
    }
    // openRun[lane][k]: how many samples from k on are open in a row, so that "open over a lane change"
    // is one comparison instead of a walk over the window (the reach loop below asks it at every sample).
    std::vector<int> openRun(at(3, 0), 0);
    // Filled from the far end, since each value builds on the next one: open, open, closed, open
    // gives 2, 1, 0, 1.
    for (int lane = 0; lane < 3; ++lane)
        for (int k = samples - 1; k >= 0; --k)
            openRun[at(lane, k)] = open[at(lane, k)] ? openRun[at(lane, k + 1)] + 1 : 0;
    // Rounded up, so the samples cover at least the full depth of a lane change.
    const int window = static_cast<int>(std::ceil(kLaneChangeDepth / kDepthStep));
    auto openOver = [&](int lane, int k) {
        // The window is clipped at the last sample. With 20 samples and a window of 4, k = 10
        // needs 5 open samples in a row, and k = 18 needs just 2.
        return openRun[at(lane, k)] >= std::min(samples - 1, k + window) - k + 1;
    };
    // The last stretch of every segment is open in all lanes (checked with the layout), so the hero can
    // enter in any lane; a lane blocked within a lane change of the entry is left before it.
    int starts = 0;
    for (int start = 0; start < 3; ++start) {
        if (!openOver(start, 0)) continue;
        ++starts;
        bool reach[3] = {false, false, false};
        reach[start] = true;
        for (int k = 0; k < samples; ++k) {
            // Two passes let the hero cross two lanes from one sample. Lanes are visited from left
            // to right, so going from right to left marks the middle lane in the first pass and
            // the left one in the second.
            for (int pass = 0; pass < 2; ++pass)
                for (int l = 0; l < 3; ++l) {
                    if (!reach[l] || !openOver(l, k)) continue;
                    // A change needs the old lane and the new one open over the whole window,
                    // because the hero is between them while it lasts.
                    for (int n : {l - 1, l + 1})
                        if (n >= 0 && n < 3 && openOver(n, k)) reach[n] = true;
                }
            if (k + 1 == samples) break;
            bool any = false;
            for (int l = 0; l < 3; ++l) {
                // Moving one sample on keeps the lanes that are reached already and still open
                // there; new lanes are added just by the passes above.
                reach[l] = reach[l] && open[at(l, k + 1)];
                any = any || reach[l];
            }
            if (!any) {
                result.fair = false;
                result.blockedDepth = depthOf(k + 1);
                // The depth is cut to one decimal and the text to five characters, so 12.34 is
                // shown as 12.30.
                result.reason =
                    "no way through from lane " + std::to_string(start - 1) + " at depth " +
                    std::to_string(static_cast<int>(result.blockedDepth * 10) / 10.0f).substr(0, 5);
                return result;
            }
        }
    }
    // Without this case a segment with no usable entry lane would pass, since the loop above would
    // have tested nothing.
    if (starts == 0) {
        result.fair = false;
        result.reason = "every lane is blocked within a lane change of the entry";
    }
    return result;
}

// Checks what a single line cannot show: links between segments, scenes and labels, and how the
// objects of a segment fit together. It changes no content and goes on after a problem, so one
// mistake can bring several messages.
void ValidateTrackContent(const TrackContent& content, std::vector<ContentError>& errors) {
    std::map<std::string, const SegmentSpec*> byCode;
    for (const SegmentSpec& s : content.segments) {
        Reporter report{s.file, errors};
        // emplace keeps the first definition of a code, the same one that FindSegment returns.
        if (!byCode.emplace(s.code, &s).second)
            report(s.line, "segment " + Excerpt(s.code) + " is defined twice");
    }
    for (const SegmentSpec& s : content.segments) {
        Reporter report{s.file, errors};
        for (const std::string& alt : s.alternatives)
            if (!byCode.count(alt))
                report(s.line, "segment " + Excerpt(s.code) + ": unknown alternative " + Excerpt(alt));
        // The terrain controller swaps when a draw from 0 to 99 is below the percent, so with 0
        // the alternatives would not come up by chance.
        if (!s.alternatives.empty() && s.percentRan == 0)
            report(s.line, "segment " + Excerpt(s.code) + ": alternatives without percent");
        // Collected before the links are checked, because an object may name a label that is
        // defined on a later line. Labels need to be unique within their segment alone.
        std::set<std::string> labels;
        for (const TrackObjectSpec& o : s.objects)
            if (o.instead && !labels.insert(o.label).second)
                report(o.line, "instead label '" + Excerpt(o.label) + "' used twice");
        for (const TrackObjectSpec& o : s.objects) {
            if (!o.other.empty() && !labels.count(o.other))
                report(o.line, "unknown instead label '" + Excerpt(o.other) + "'");
            if (o.z < -1e-4f || o.farZ() > s.length + 1e-4f)
                report(o.line, "object outside the segment (z " + std::to_string(o.z) + " to " +
                                   std::to_string(o.farZ()) + ", length " + std::to_string(s.length) + ")");
            if (o.kind == TrackObjectKind::platform && s.ground)
                report(o.line, "platform on a segment with ground");
        }
        auto related = [](const TrackObjectSpec& a, const TrackObjectSpec& b) {
            return (!a.other.empty() && a.other == b.label) || (!b.other.empty() && b.other == a.label);
        };
        // Solids in one lane must not overlap (an object and its stand-in never show together).
        for (std::size_t i = 0; i < s.objects.size(); ++i) {
            const TrackObjectSpec& a = s.objects[i];
            for (std::size_t j = i + 1; j < s.objects.size(); ++j) {
                const TrackObjectSpec& b = s.objects[j];
                if (related(a, b)) continue;
                // Objects that merely touch do not overlap: one from 10 to 20 and one from 20 to
                // 25 pass, and the margin absorbs rounding.
                const bool zOverlap = a.z < b.farZ() - 1e-4f && b.z < a.farZ() - 1e-4f;
                if (!zOverlap) continue;
                // Solids must also meet in height, so a jump barrier that tops out at 1.5 and a
                // roll barrier that starts at 2 may share a spot.
                const bool solids = a.IsSolidInLane() && b.IsSolidInLane() && a.lane == b.lane &&
                                    a.Bottom() < b.Top() && b.Bottom() < a.Top();
                const bool walls = a.kind == TrackObjectKind::wall && b.kind == TrackObjectKind::wall &&
                                   a.leftSide == b.leftSide;
                // The message goes to the object that comes later in the file and names the line
                // of the earlier one.
                if (solids || walls) report(b.line, "overlaps the object on line " + std::to_string(a.line));
            }
        }
        // Coins and pickups must not sit inside a solid, nor on one another.
        std::vector<Point> points;
        struct Placed {
            Point p;
            const TrackObjectSpec* object;
        };
        // Holds the points of the objects already handled. An object's own points are added after
        // its checks, so the coins of one row are not compared with each other.
        std::vector<Placed> all;
        for (const TrackObjectSpec& o : s.objects) {
            points.clear();
            if (o.kind == TrackObjectKind::coins)
                CoinPoints(o, points);
            else if (o.kind == TrackObjectKind::pickup)
                points.push_back({o.x(), o.y + 1.0f, o.z});
            else
                continue;
            for (const Point& p : points) {
                for (const TrackObjectSpec& solid : s.objects) {
                    if (!solid.IsSolidInLane() || solid.lane != o.lane || related(o, solid)) continue;
                    // The top is excluded, so a coin exactly at the obstacle's top height passes,
                    // while the near and far ends count as inside.
                    if (p.z >= solid.z && p.z <= solid.farZ() && p.y >= solid.Bottom() && p.y < solid.Top())
                        report(o.line, "inside the obstacle on line " + std::to_string(solid.line));
                }
                if (o.kind == TrackObjectKind::coins && o.pattern == CoinPattern::roof) {
                    // Each coin needs a train under it, so a row that runs past the train's end is
                    // reported for the coins beyond it. A moving train does not count, as it would
                    // leave the coins behind.
                    bool onTrain = false;
                    for (const TrackObjectSpec& t : s.objects)
                        if (t.kind == TrackObjectKind::train && t.lane == o.lane && t.speedMove == 0 &&
                            p.z >= t.z && p.z <= t.farZ())
                            onTrain = true;
                    if (!onTrain) report(o.line, "roof coins without a standing train under them");
                }
                for (const Placed& q : all)
                    if (std::fabs(q.p.x - p.x) < 0.5f && std::fabs(q.p.y - p.y) < 0.5f &&
                        std::fabs(q.p.z - p.z) < 0.5f && q.object != &o && !related(*q.object, o)) {
                        report(o.line, "overlaps the pickup on line " + std::to_string(q.object->line));
                        break;
                    }
            }
            for (const Point& p : points)
                all.push_back({p, &o});
        }
        // Jumps and rolls in one lane need room between them; the last stretch stays open for lane changes.
        for (const TrackObjectSpec& a : s.objects) {
            if (!a.IsSolidInLane()) continue;
            const LaneState state = Classify(a);
            // Moving trains are exempt here, since CheckFairness already closes their lane from
            // the segment's start. The limit is what lets CheckFairness assume that the hero may
            // enter the next segment in any lane.
            if (state == LaneState::blocked && a.speedMove == 0 &&
                a.farZ() > s.length - kLaneChangeDepth + 1e-4f)
                report(a.line, "blocks its lane within " +
                                   std::to_string(static_cast<int>(kLaneChangeDepth)) +
                                   " units of the segment's end");
            if (state != LaneState::jump && state != LaneState::roll) continue;
            for (const TrackObjectSpec& b : s.objects) {
                if (&a == &b || !b.IsSolidInLane() || b.lane != a.lane || b.z < a.z) continue;
                const LaneState other = Classify(b);
                // The gap runs from the far end of the first obstacle to the near end of the
                // second: one from 10 to 11 and one at 15 leave 4. Pairs with b before a were
                // skipped above, so a pair is reported once, on the farther obstacle.
                if ((other == LaneState::jump || other == LaneState::roll) && b.z - a.farZ() < kActionGap &&
                    !related(a, b) && &a != &b && b.z > a.z)
                    report(b.line, "too close to the obstacle on line " + std::to_string(a.line) +
                                       " (a jump or roll needs " +
                                       std::to_string(static_cast<int>(kActionGap)) + " units)");
            }
        }
        const FairnessResult fair = CheckFairness(s);
        if (!fair.fair) report(s.line, "segment " + Excerpt(s.code) + " is unfair: " + fair.reason);
    }
    CheckPlayRules(content, errors);
    for (const SceneSpec& scene : content.scenes) {
        Reporter report{scene.file, errors};
        if (scene.codes.empty()) report(scene.line, "scene " + Excerpt(scene.name) + " has no codes");
        // The backward intro of a bonus road lays five segments behind the hero before it turns forward.
        if (scene.bonus && scene.codes.size() < 6)
            report(scene.line, "bonus scene " + Excerpt(scene.name) + " needs at least 6 segments");
        for (const std::string& code : scene.codes)
            if (!byCode.count(code))
                report(scene.line,
                       "scene " + Excerpt(scene.name) + ": unknown segment code " + Excerpt(code));
    }
}

// Fills out and returns true if this call added no error; errors the caller already had do not
// count. On false, out still holds what could be read.
bool LoadTrackContent(const std::string& dir, TrackContent& out, std::vector<ContentError>& errors) {
    namespace fs = std::filesystem;
    const std::size_t before = errors.size();
    auto readFile = [&](const fs::path& path, std::string& text) {
        // Binary mode keeps the byte count exact for the size limit; SplitLines takes care of the
        // '\r' that stays in the text.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors.push_back({path.string(), 0, "cannot read the file"});
            return false;
        }
        // One byte past the limit tells a file that is too large from one that is exactly at it.
        text.assign(kMaxFileBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer ends the read early, which sets the stream's end and fail
        // flags but not bad, so the test below catches real read errors alone.
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            errors.push_back({path.string(), 0, "cannot read the file"});
            return false;
        }
        if (text.size() > kMaxFileBytes) {
            errors.push_back(
                {path.string(), 0, "larger than " + std::to_string(kMaxFileBytes >> 10) + " KiB; not read"});
            return false;
        }
        return true;
    };
    // One buffer serves all files. Reusing it is possible because the parsers copy what they keep
    // into strings before they return.
    std::string text;
    const fs::path scenes = fs::path(dir) / "scenes.txt";
    if (readFile(scenes, text)) ParseScenesText(text, scenes.string(), out, errors);
    std::vector<fs::path> files;
    // With an error code the iterator does not throw for a missing folder; it yields no entries,
    // and the problem is added to the list after the loop.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / "segments", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    if (ec) errors.push_back({(fs::path(dir) / "segments").string(), 0, "cannot list the folder"});
    // Directory order is not specified. Sorting keeps the order of segments and messages the same
    // between runs, and with it which of two equal codes counts as the first.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        if (readFile(file, text)) ParseSegmentsText(text, file.string(), out, errors);
    // Runs even when a file could not be read, so its codes may then be reported as unknown in
    // addition to the read error.
    ValidateTrackContent(out, errors);
    return errors.size() == before;
}

}  // namespace qr
