#include "game/automation/script_input.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/platform/pointer_input.h"

namespace qr {
namespace {

constexpr Vec2 kReferenceSize{480, 800};
constexpr Vec2 kCentre{240, 400};
constexpr float kDefaultSwipe = 150;   // reference pixels: well past the largest threshold (60)
constexpr double kDoubleTapGap = 0.1;  // seconds between the two taps of a double tap
constexpr double kDefaultSceneWait = 30;

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseSeconds(std::string_view word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out) && out >= 0 &&
           out <= 1e6;
}

bool ParseCoordinate(std::string_view word, float& out) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return false;
    if (value < -10000 || value > 10000) return false;
    out = static_cast<float>(value);
    return true;
}

class LineParser {
  public:
    LineParser(Script& script, int line, std::string& error) : script_(script), line_(line), error_(error) {}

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
        if (args.size() != 2 || !ParseCoordinate(args[0], point.x) || !ParseCoordinate(args[1], point.y))
            return Fail("a point is two numbers X Y on the 480x800 screen");
        return true;
    }

    bool Command(std::string_view verb, const std::vector<std::string_view>& args) {
        using T = ScriptEvent::Type;
        if (verb == "tap" || verb == "doubletap") {
            Vec2 p;
            if (!Point(args, p)) return false;
            Add(T::Down, p);
            Add(T::Up, p);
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
                return Fail("unknown swipe direction \"" + std::string(args[0]) +
                            "\" (left, right, up, down)");
            float distance = kDefaultSwipe;
            if (args.size() == 2 && (!ParseCoordinate(args[1], distance) || distance <= 0 || distance > 800))
                return Fail("swipe distance must be a number above 0 and at most 800");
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
            for (char c : args[0])
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                    return Fail("a shot name is letters, digits, - and _");
            Add(T::Shot, {}, 0, std::string(args[0]));
            return true;
        }
        if (verb == "wait" || verb == "run") {
            double seconds = 0;
            if (args.size() != 1 || !ParseSeconds(args[0], seconds))
                return Fail(std::string(verb) + " needs a number of seconds (0 or more)");
            Add(T::WaitFor, {}, seconds);
            return true;
        }
        if (verb == "scene") {
            double seconds = kDefaultSceneWait;
            if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseSeconds(args[1], seconds)))
                return Fail("scene needs a scene name and optionally the longest wait in seconds");
            Add(T::WaitScene, {}, seconds, std::string(args[0]));
            return true;
        }
        return Fail("unknown command \"" + std::string(verb) + "\"");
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
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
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
            if (at < lastAt) {
                std::ostringstream message;
                message << "at " << at << " comes before the earlier at " << lastAt;
                parser.Fail(message.str());
                return std::nullopt;
            }
            lastAt = at;
            parser.Add(ScriptEvent::Type::WaitUntil, {}, at);
            first = 2;
            if (words.size() == 2) continue;
        }
        std::vector<std::string_view> args(words.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                           words.end());
        if (!parser.Command(words[first], args)) return std::nullopt;
    }
    return script;
}

std::optional<Script> LoadScriptFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script \"" + path + "\"";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string message;
    auto script = ParseScript(text.str(), message);
    if (!script) error = path + ": " + message;
    return script;
}

void ScriptPlayer::Play(const Script& script) {
    script_.events = script.events;  // copy-assignment keeps the vector's and the strings' storage
    Rewind();
}

void ScriptPlayer::Play(Script&& script) {
    script_ = std::move(script);
    Rewind();
}

void ScriptPlayer::Rewind() {
    index_ = 0;
    startTime_ = world_.time().unscaledTimeAsDouble();
    waitUntil_ = -1;
    errors_.clear();
}

Vec2 ScriptPlayer::ToWindow(Vec2 reference) const {
    const PointerInput& input = world_.System<PointerInput>();
    return {reference.x * static_cast<float>(input.screenWidth()) / kReferenceSize.x,
            reference.y * static_cast<float>(input.screenHeight()) / kReferenceSize.y};
}

void ScriptPlayer::BeginFrame() {
    using T = ScriptEvent::Type;
    const double now = world_.time().unscaledTimeAsDouble();
    PointerInput& input = world_.System<PointerInput>();
    shot_.clear();
    // Waits and scene checks cost no frame; the first pointer, key or button event ends this frame's turn.
    while (index_ < script_.events.size()) {
        const ScriptEvent& event = script_.events[index_];
        switch (event.type) {
            case T::WaitUntil:
            case T::WaitFor:
                if (waitUntil_ < 0)
                    waitUntil_ =
                        event.type == T::WaitUntil ? startTime_ + event.seconds : now + event.seconds;
                if (now + kTimeEpsilon < waitUntil_) return;
                waitUntil_ = -1;
                ++index_;
                continue;
            case T::WaitScene:
                if (world_.activeScene() == event.name) {
                    waitUntil_ = -1;
                    ++index_;
                    continue;
                }
                if (waitUntil_ < 0) waitUntil_ = now + event.seconds;
                if (now + kTimeEpsilon < waitUntil_) return;
                errors_.push_back("line " + std::to_string(event.line) + ": the scene \"" + event.name +
                                  "\" did not come");
                waitUntil_ = -1;
                ++index_;
                continue;
            case T::Down:
                input.PointerDown(ToWindow(event.point));
                break;
            case T::Move:
                input.PointerMove(ToWindow(event.point));
                break;
            case T::Up:
                input.PointerUp(ToWindow(event.point));
                break;
            case T::Back:
                input.BackKey();
                break;
            case T::Shot:
                shot_ = event.name;
                break;
            case T::Press: {
                GameObject* object = world_.Find(event.name);
                ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr;
                if (!button || !button->Click())
                    errors_.push_back("line " + std::to_string(event.line) + ": no usable button at \"" +
                                      event.name + "\"");
                else if (button->listenerCount() == 0)
                    // A button nothing answers yet: the press did nothing, and a script should know.
                    errors_.push_back("line " + std::to_string(event.line) +
                                      ": nothing handled the press of \"" + event.name + "\"");
                break;
            }
        }
        ++index_;
        return;
    }
}

}  // namespace qr
