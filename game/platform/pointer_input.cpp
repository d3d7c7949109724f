#include "game/platform/pointer_input.h"

namespace qr {

void PointerInput::PointerDown(Vec2 windowPixels) {
    position_ = windowPixels;
    held_ = true;
    down_ = true;
}

void PointerInput::PointerMove(Vec2 windowPixels) {
    if (held_) position_ = windowPixels;
}

void PointerInput::PointerUp(Vec2 windowPixels) {
    if (!held_) return;  // an up without a down (focus changes) is not a release
    position_ = windowPixels;
    held_ = false;
    up_ = true;
}

void PointerInput::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

}  // namespace qr
