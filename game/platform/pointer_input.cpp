#include "game/platform/pointer_input.h"

#include "engine/input/input_system.h"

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

namespace qr {

void PointerInput::BeginFrame() {
    const InputSystem* input = world_.FindSystem<InputSystem>();
    if (!input) return;  // scripts and tests feed this system directly
    SetScreenSize(input->screenWidth(), input->screenHeight());
    // The engine reports positions from the bottom-left; the game's pointer uses window pixels.
    const Vec2 at{input->mousePosition().x, static_cast<float>(input->screenHeight()) - input->mousePosition().y};
    if (input->GetMouseButtonDown()) PointerDown(at);
    if (input->GetMouseButton()) PointerMove(at);
    if (input->GetMouseButtonUp()) PointerUp(at);
    if (input->GetKeyDown(Key::Escape)) BackKey();
}

}  // namespace qr
