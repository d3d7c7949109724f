// Pointer, keys and the back key for one world. A backend (SDL events, a script, a test) feeds raw events
// between frames; the game reads a stable per-frame state: pressed this frame, held, released this frame.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace qr {

// Keys the game listens to on desktop (arrows and WASD feed swipes, Space twice is the double tap).
enum class Key : std::uint8_t { Left, Right, Up, Down, Space, Escape, Enter, Pause, Count };

class InputSystem : public WorldSystem {
  public:
    explicit InputSystem(World&) {}

    // Events from a backend, in window pixels (origin top-left).
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void BackPressed() { KeyDown(Key::Escape); }
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // The state of the current frame.
    bool GetMouseButtonDown() const { return pointerDown_; }
    bool GetMouseButton() const { return pointerHeld_; }
    bool GetMouseButtonUp() const { return pointerUp_; }
    // Pointer position in pixels with the origin at the bottom-left, as touch positions are reported.
    Vec2 mousePosition() const { return {pointer_.x, static_cast<float>(screenHeight_) - pointer_.y}; }
    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Events that arrived since the last frame become this frame's state.
    void BeginFrame() override;

  private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

    // Pending (arrived since the last frame).
    bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
    std::array<bool, kKeys> pendingKeyDown_{}, pendingKeyUp_{}, pendingKeyHeld_{};
    // This frame.
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    std::array<bool, kKeys> keyDown_{}, keyUp_{}, keyHeld_{};
    Vec2 pointer_;
    int screenWidth_ = 480, screenHeight_ = 800;
};

}  // namespace qr
