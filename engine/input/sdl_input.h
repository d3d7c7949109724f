// Turns SDL events (mouse, touch, keyboard, Android back) into InputSystem events.
#pragma once

#include "engine/input/input_system.h"

namespace qr {

// `sdlEvent` is an SDL_Event*; the window size converts normalised touch coordinates to pixels.
void FeedSdlEvent(InputSystem& input, const void* sdlEvent, int windowWidth, int windowHeight);

}  // namespace qr
