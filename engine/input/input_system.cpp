#include "engine/input/input_system.h"

namespace qr {

void InputSystem::PointerDown(Vec2 position) {
    pointer_ = position;
    pendingDown_ = true;
    pendingHeld_ = true;
}

void InputSystem::PointerMove(Vec2 position) {
    pointer_ = position;
}

void InputSystem::PointerUp(Vec2 position) {
    pointer_ = position;
    pendingUp_ = true;
    pendingHeld_ = false;
}

void InputSystem::KeyDown(Key key) {
    pendingKeyDown_[Index(key)] = true;
    pendingKeyHeld_[Index(key)] = true;
}

void InputSystem::KeyUp(Key key) {
    pendingKeyUp_[Index(key)] = true;
    pendingKeyHeld_[Index(key)] = false;
}

void InputSystem::BeginFrame() {
    // A press and a release inside one frame keep both edges, and the pointer counts as held for that
    // frame, so a quick tap is never lost between frames.
    pointerDown_ = pendingDown_;
    pointerUp_ = pendingUp_;
    pointerHeld_ = pendingHeld_ || pendingDown_;
    pendingDown_ = pendingUp_ = false;
    for (std::size_t i = 0; i < kKeys; ++i) {
        keyDown_[i] = pendingKeyDown_[i];
        keyUp_[i] = pendingKeyUp_[i];
        keyHeld_[i] = pendingKeyHeld_[i] || pendingKeyDown_[i];
        pendingKeyDown_[i] = pendingKeyUp_[i] = false;
    }
}

}  // namespace qr
