/*
 * Translates one SDL event at a time into pointer and key calls on an InputSystem, with mouse and
 * touch both ending up as one pointer in window pixels. The calls only fill the pending state,
 * which the game sees after the next BeginFrame, so events should be fed before the frame that is
 * to use them.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

namespace qr {
namespace {

// Returns false for a key the game does not use and leaves `key` unset, so callers must test the
// result before reading it.
bool ToKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT:
        case SDLK_a:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
        case SDLK_d:
            key = Key::Right;
            return true;
        case SDLK_UP:
        case SDLK_w:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
        case SDLK_s:
            key = Key::Down;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_ESCAPE:
        // SDL reports the Android back button under this code.
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_RETURN:
            key = Key::Enter;
            return true;
        case SDLK_p:
            key = Key::Pause;
            return true;
        default:
            return false;
    }
}

}  // namespace

void FeedSdlEvent(InputSystem& input, const void* sdlEvent, int windowWidth, int windowHeight) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Stored with every event, because mousePosition() needs the current height to flip y.
    input.SetScreenSize(windowWidth, windowHeight);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send made-up mouse events for touches, marked with this id. They are
            // dropped because the finger cases handle the touch itself, and one tap would
            // otherwise arrive twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        // Touches come normalised to 0..1; the first finger drives the pointer.
        case SDL_FINGERDOWN:
            // At a window width of 480, an x of 0.5 becomes pixel 240.
            input.PointerDown({e.tfinger.x * windowWidth, e.tfinger.y * windowHeight});
            break;
        case SDL_FINGERMOTION:
            input.PointerMove({e.tfinger.x * windowWidth, e.tfinger.y * windowHeight});
            break;
        case SDL_FINGERUP:
            input.PointerUp({e.tfinger.x * windowWidth, e.tfinger.y * windowHeight});
            break;
        case SDL_KEYDOWN:
            // Auto-repeat would otherwise report a fresh press again and again while the key is
            // held.
            if (!e.key.repeat) {
                Key key;
                if (ToKey(e.key.keysym.sym, key)) input.KeyDown(key);
            }
            break;
        case SDL_KEYUP: {
            Key key;
            if (ToKey(e.key.keysym.sym, key)) input.KeyUp(key);
            break;
        }
        default:
            break;
    }
}

}  // namespace qr
