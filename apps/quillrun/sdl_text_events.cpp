#include "apps/quillrun/sdl_text_events.h"

#include <SDL.h>

#include "engine/ui/ui_system.h"

namespace qr {

bool FeedSdlTextEvent(ui::UiSystem& ui, const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_DROPFILE) {
        // A file dropped on the window is typed into the focused field (the profile box's picture file).
        if (ui.focused() && e.drop.file) ui.TextInput(e.drop.file);
        SDL_free(e.drop.file);
        return true;
    }
    if (!ui.focused()) return false;
    if (e.type == SDL_TEXTINPUT) {
        ui.TextInput(e.text.text);
        return true;
    }
    if (e.type == SDL_KEYDOWN) {
        switch (e.key.keysym.sym) {
            case SDLK_BACKSPACE:
                ui.KeyBackspace();
                return true;
            case SDLK_DELETE:
                ui.KeyDelete();
                return true;
            case SDLK_LEFT:
                ui.KeyLeft();
                return true;
            case SDLK_RIGHT:
                ui.KeyRight();
                return true;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                ui.KeySubmit();
                return true;
            default:
                return e.key.keysym.sym != SDLK_ESCAPE;  // letters typed are not game keys either
        }
    }
    return e.type == SDL_KEYUP && e.key.keysym.sym != SDLK_ESCAPE;
}

}  // namespace qr
