// Typing in the window: SDL text and editing keys go to the canvas's focused input field, and so does the
// path of a file dropped on the window.
#pragma once

namespace qr::ui {
class UiSystem;
}

namespace qr {

// `sdlEvent` is an SDL_Event*. Returns true when the event was typing for a focused input field, so the
// caller does not also read it as a game key (an arrow key moving the caret must not change lanes).
bool FeedSdlTextEvent(ui::UiSystem& ui, const void* sdlEvent);

}  // namespace qr
