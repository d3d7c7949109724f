/*
 * Turns script text into a flat list of events and reads such text from disk. ParseScript cuts the
 * text into lines, drops what follows a '#', splits the rest into words and gives them to a
 * LineParser made for that one line, which appends to the shared Script or fills the shared error
 * string. The first bad line ends the parse, and the events gathered so far go with it.
 * LoadScriptFile checks the path and size first and puts the path before the parser's message. No
 * clock is read here: times are stored as plain seconds for the player to interpret.
 */
#include "game/automation/script_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qr {
namespace {

constexpr Vec2 kCentre = kScriptScreen * 0.5f;
constexpr float kDefaultSwipe = 150;   // reference pixels: well past the largest threshold (60)
constexpr double kDoubleTapGap = 0.1;  // seconds between the two taps of a double tap
constexpr double kDefaultSceneWait = 30;

// The words are views into the caller's text, so they hold only while that text lives; what an
// event keeps is copied into its own string. Counting '\r' as a blank lets files with Windows line
// ends parse the same: "tap 10 20\r" gives three words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of a line leave start at the end, so no empty word is added and a
        // blank line gives an empty list.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number, so "1.5s" fails. from_chars also reads "inf" and "nan", which
// is why finiteness is tested separately. `out` may already be overwritten when this returns
// false, so callers must give up on the line then.
bool ParseSeconds(std::string_view word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out) && out >= 0 &&
           out <= 1e6;
}

// Reads into a local double, so `out` stays untouched on failure, and the range is checked before
// narrowing to float. Negative values pass: a point may lie outside the reference screen.
bool ParseCoordinate(std::string_view word, float& out) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return false;
    if (value < -10000 || value > 10000) return false;
    out = static_cast<float>(value);
    return true;
}

// Parser for one line: it borrows the script and the error string, so it must not outlive either.
// Every event it adds carries its line number, which the player needs for messages long after the
// text is gone.
class LineParser {
  public:
    LineParser(Script& script, int line, std::string& error) : script_(script), line_(line), error_(error) {}

    // Always returns false, so a command can report and leave in one statement.
    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }

    void Add(ScriptEvent::Type type, Vec2 point = {}, double seconds = 0, std::string name = {}) {
        ScriptEvent event;
        event.type = type;
        event.point = point;
        event.seconds = seconds;
        event.name = std::move(name);
        event.line = line_;
        script_.events.push_back(std::move(event));
    }

    // "tap" and "doubletap" take an optional point.
    bool Point(const std::vector<std::string_view>& args, Vec2& point) {
        if (args.empty()) {
            point = kCentre;
            return true;
        }
        // One number alone is an error, not an x with a default y.
        if (args.size() != 2 || !ParseCoordinate(args[0], point.x) || !ParseCoordinate(args[1], point.y))
            return Fail("a point is two numbers X Y on the 480x800 screen");
        return true;
    }

    // Checks a command's arguments before adding its events, so a failing command adds none of its
    // own. Returns false only through Fail, which means the error string is set by then.
    bool Command(std::string_view verb, const std::vector<std::string_view>& args) {
        using T = ScriptEvent::Type;
        if (verb == "tap" || verb == "doubletap") {
            Vec2 p;
            if (!Point(args, p)) return false;
            Add(T::Down, p);
            Add(T::Up, p);
            // A double tap becomes five events: down, up, a wait of 0.1 s, down, up. The wait
            // starts when the player reaches it, not when the script starts.
            if (verb == "doubletap") {
                Add(T::WaitFor, {}, kDoubleTapGap);
                Add(T::Down, p);
                Add(T::Up, p);
            }
            return true;
        }
        if (verb == "swipe") {
            if (args.empty() || args.size() > 2)
                return Fail("swipe needs a direction: left, right, up or down");
            // y grows downward on the reference screen, so up is negative.
            Vec2 direction;
            if (args[0] == "left")
                direction = {-1, 0};
            else if (args[0] == "right")
                direction = {1, 0};
            else if (args[0] == "up")
                direction = {0, -1};
            else if (args[0] == "down")
                direction = {0, 1};
            else
                return Fail("unknown swipe direction \"" + ScriptExcerpt(args[0]) +
                            "\" (left, right, up, down)");
            float distance = kDefaultSwipe;
            if (args.size() == 2 && (!ParseCoordinate(args[1], distance) || distance <= 0 || distance > 800))
                return Fail("swipe distance must be a number above 0 and at most 800");
            // The finger goes down at the centre and moves in two halves, ending where it lifts.
            // "swipe left" goes from (240, 400) through (165, 400) to (90, 400).
            Add(T::Down, kCentre);
            Add(T::Move, kCentre + direction * (distance * 0.5f));
            Add(T::Move, kCentre + direction * distance);
            Add(T::Up, kCentre + direction * distance);
            return true;
        }
        if (verb == "back") {
            if (!args.empty()) return Fail("back takes nothing after it");
            Add(T::Back);
            return true;
        }
        if (verb == "press") {
            if (args.size() != 1) return Fail("press needs one object path, such as Canvas/ButtonSetting");
            Add(T::Press, {}, 0, std::string(args[0]));
            return true;
        }
        if (verb == "shot") {
            if (args.size() != 1) return Fail("shot needs one picture name, such as: shot menu");
            // The cast matters: isalnum is undefined for negative values, which bytes above 0x7F
            // give where char is signed.
            for (char c : args[0])
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                    return Fail("a shot name is letters, digits, - and _");
            Add(T::Shot, {}, 0, std::string(args[0]));
            return true;
        }
        if (verb == "type") {
            // The words as typed, one space between them (the field gets them at its caret).
            if (args.empty()) return Fail("type needs the text to type, such as: type Mia");
            std::string text;
            for (std::string_view word : args)
                text += (text.empty() ? "" : " ") + std::string(word);
            // Bytes, not characters: a letter outside ASCII takes two or more. A '#' can never be
            // typed, since ParseScript has cut the line there already.
            if (text.size() > 256) return Fail("type takes at most 256 bytes");
            Add(T::Type, {}, 0, std::move(text));
            return true;
        }
        // Both verbs make the same event; the two names only let a script read better.
        if (verb == "wait" || verb == "run") {
            double seconds = 0;
            if (args.size() != 1 || !ParseSeconds(args[0], seconds))
                return Fail(std::string(verb) + " needs a number of seconds (0 or more)");
            Add(T::WaitFor, {}, seconds);
            return true;
        }
        if (verb == "scene") {
            // The default stands unless a second word replaces it; a bad second word fails the
            // line instead of falling back to it.
            double seconds = kDefaultSceneWait;
            if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseSeconds(args[1], seconds)))
                return Fail("scene needs a scene name and optionally the longest wait in seconds");
            Add(T::WaitScene, {}, seconds, std::string(args[0]));
            return true;
        }
        if (verb == "shown") {
            double seconds = kDefaultSceneWait;
            if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseSeconds(args[1], seconds)))
                return Fail("shown needs an object path and optionally the longest wait in seconds");
            Add(T::WaitShown, {}, seconds, std::string(args[0]));
            return true;
        }
        return Fail("unknown command \"" + ScriptExcerpt(verb) + "\"");
    }

  private:
    Script& script_;
    int line_;
    std::string& error_;
};

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string& error) {
    Script script;
    double lastAt = 0;
    int lineNumber = 0;
    std::size_t pos = 0;
    // With `<=`, an empty text still makes one pass over an empty line and gives a valid script
    // without events. After the last line pos is size + 1, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // The '#' counts even inside a word. Line numbers were advanced above, so comment and
        // blank lines count in messages.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;

        LineParser parser(script, lineNumber, error);
        std::size_t first = 0;
        if (words[0] == "at") {
            double at = 0;
            if (words.size() < 2 || !ParseSeconds(words[1], at)) {
                parser.Fail("at needs a time in seconds, such as: at 1.5 tap");
                return std::nullopt;
            }
            // Only the `at` times are compared, not the waits between them. Equal times are
            // allowed, and an `at` that earlier waits have already overrun is simply due at once
            // when played.
            if (at < lastAt) {
                std::ostringstream message;
                message << "at " << at << " comes before the earlier at " << lastAt;
                parser.Fail(message.str());
                return std::nullopt;
            }
            lastAt = at;
            // "at 1.5 tap" becomes a WaitUntil of 1.5, then a down and an up. The command starts
            // at the third word, so first moves to 2.
            parser.Add(ScriptEvent::Type::WaitUntil, {}, at);
            first = 2;
            // A bare "at 2" is just a wait; leaving here also keeps words[first] below within the
            // list.
            if (words.size() == 2) continue;
        }
        std::vector<std::string_view> args(words.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                           words.end());
        if (!parser.Command(words[first], args)) return std::nullopt;
    }
    return script;
}

std::string ScriptExcerpt(std::string_view word, std::size_t maxBytes) {
    std::size_t cut = std::min(word.size(), maxBytes);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut steps back to that
    // character's first byte. If a two-byte character fills bytes 31 and 32, a cut at 32 moves to
    // 31 and the whole character is left out.
    if (cut < word.size())
        while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
            --cut;
    std::string out(word.substr(0, cut));
    // Without the cast, UTF-8 bytes would be negative where char is signed and would all turn into
    // '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (cut < word.size()) out += "...";
    return out;
}

std::optional<Script> LoadScriptFile(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no script file was named";
        return std::nullopt;
    }
    std::error_code ec;
    // The error_code overload does not throw; a path that does not exist gives false here and
    // fails at the open below. Folders are caught first because some systems let one be opened as
    // a file.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": a folder, not a script";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script \"" + path + "\"";
        return std::nullopt;
    }
    // One byte past the limit tells a script that is too large (or endless, as /dev/zero) from one at it.
    std::string text(kMaxScriptBytes + 1, '\0');
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case, so only
    // bad() is tested and gcount gives the true length.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (file.bad()) {
        error = "cannot read the script \"" + path + "\"";
        return std::nullopt;
    }
    if (text.size() > kMaxScriptBytes) {
        error = path + ": larger than " + std::to_string(kMaxScriptBytes >> 10) +
                " KiB; a script is a short text";
        return std::nullopt;
    }
    std::string message;
    auto script = ParseScript(text, message);
    if (!script) {
        error = path + ": " + message;
        return std::nullopt;
    }
    script->file = path;
    return script;
}

}  // namespace qr
