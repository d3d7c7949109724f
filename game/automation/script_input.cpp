/*
 * Plays a script into the game, at most one input event a frame, through the same pointer, key,
 * text and button calls the game takes its input from. Play replaces whatever was running and
 * rewinds; BeginFrame then walks the event list from index_, passing waits that are over and
 * stopping at one that is not. All kinds of wait share waitUntil_, where a negative value means no
 * deadline is set, so each wait must reset it on its way out. Failures are gathered in errors_ and
 * the script goes on.
 */
#include "game/automation/script_input.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/platform/pointer_input.h"

namespace qr {

void ScriptPlayer::Play(const Script& script) {
    script_.events = script.events;  // copy-assignment keeps the vector's and the strings' storage
    script_.file = script.file;
    Rewind();
}

void ScriptPlayer::Play(Script&& script) {
    script_ = std::move(script);
    Rewind();
}

// The start time is the zero that `at` times count from. Errors are cleared too, so they must be
// read before the next Play.
void ScriptPlayer::Rewind() {
    index_ = 0;
    startTime_ = world_.time().unscaledTimeAsDouble();
    waitUntil_ = -1;
    errors_.clear();
}

namespace {
// Object paths are quoted at greater length than other words: a path names where the problem is.
constexpr std::size_t kPathQuoteBytes = 96;
}  // namespace

std::string ScriptPlayer::Where(const ScriptEvent& event) const {
    return (script_.file.empty() ? "" : script_.file + ": ") + "line " + std::to_string(event.line) + ": ";
}

// Each axis is scaled by itself, so on a 960x1600 window (240, 400) becomes (480, 800). The size
// is read for every event, so a resized window applies from the next one.
Vec2 ScriptPlayer::ToWindow(Vec2 reference) const {
    const PointerInput& input = world_.System<PointerInput>();
    return {reference.x * static_cast<float>(input.screenWidth()) / kScriptScreen.x,
            reference.y * static_cast<float>(input.screenHeight()) / kScriptScreen.y};
}

void ScriptPlayer::BeginFrame() {
    using T = ScriptEvent::Type;
    const double now = world_.time().unscaledTimeAsDouble();
    PointerInput& input = world_.System<PointerInput>();
    // A picture request stands for one frame only, so it must be picked up before the next
    // BeginFrame.
    shot_.clear();
    // Waits and scene checks cost no frame; the first pointer, key or button event ends this frame's turn.
    while (index_ < script_.events.size()) {
        const ScriptEvent& event = script_.events[index_];
        switch (event.type) {
            case T::WaitUntil:
            case T::WaitFor:
                // The deadline is set once, when the wait is first reached. With a start at 3 s,
                // "at 1.5" ends at 4.5 s however long earlier events took, while "wait 1.5"
                // reached at 5 s ends at 6.5 s.
                if (waitUntil_ < 0)
                    waitUntil_ =
                        event.type == T::WaitUntil ? startTime_ + event.seconds : now + event.seconds;
                if (now + kTimeEpsilon < waitUntil_) return;
                waitUntil_ = -1;
                ++index_;
                continue;
            case T::WaitScene:
                // Checked before the deadline, so a scene that arrives on the last frame still
                // counts, and a wait of 0 succeeds if the scene is already there.
                if (world_.activeScene() == event.name) {
                    waitUntil_ = -1;
                    ++index_;
                    continue;
                }
                if (waitUntil_ < 0) waitUntil_ = now + event.seconds;
                if (now + kTimeEpsilon < waitUntil_) return;
                errors_.push_back(Where(event) + "the scene \"" + ScriptExcerpt(event.name) +
                                  "\" did not come");
                waitUntil_ = -1;
                ++index_;
                continue;
            case T::WaitShown: {
                // Looked up again each frame, so an object created during the wait is found; it
                // must also be active along with its parents.
                const GameObject* object = world_.Find(event.name);
                if (object && object->activeInHierarchy()) {
                    waitUntil_ = -1;
                    ++index_;
                    continue;
                }
                if (waitUntil_ < 0) waitUntil_ = now + event.seconds;
                if (now + kTimeEpsilon < waitUntil_) return;
                errors_.push_back(Where(event) + "\"" + ScriptExcerpt(event.name) + "\" was not shown");
                waitUntil_ = -1;
                ++index_;
                continue;
            }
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
            case T::Type: {
                ui::UiSystem* ui = world_.FindSystem<ui::UiSystem>();
                if (ui && ui->focused())
                    ui->TextInput(event.name);
                else
                    errors_.push_back(Where(event) + "no text field has the keyboard (tap one first)");
                break;
            }
            case T::Press: {
                GameObject* object = world_.Find(event.name);
                ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr;
                // The click comes first, so an unusable button and a button without listeners give
                // different messages.
                if (!button || !button->Click())
                    errors_.push_back(Where(event) + "no usable button at \"" +
                                      ScriptExcerpt(event.name, kPathQuoteBytes) + "\"");
                else if (button->listenerCount() == 0)
                    // A button nothing answers yet: the press did nothing, and a script should know.
                    errors_.push_back(Where(event) + "nothing handled the press of \"" +
                                      ScriptExcerpt(event.name, kPathQuoteBytes) + "\"");
                break;
            }
        }
        // Reached only by the cases that break; waits continue or return above. A tap therefore
        // takes two frames and a swipe four.
        ++index_;
        return;
    }
}

}  // namespace qr
