// PointerInput: the one pointer (touch or mouse) and the back key as the game reads them each frame. The
// desktop window, the script player and tests all feed it, so the main screen has a single input path.
// Positions are window pixels: origin at the top-left corner, x to the right, y downward.
#pragma once

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace qr {

class PointerInput : public WorldSystem {
  public:
    explicit PointerInput(World& world) : world_(world) {}

    // ---- the feeding side (call before World::Step of the frame the event belongs to) ----
    void PointerDown(Vec2 windowPixels);
    void PointerMove(Vec2 windowPixels);
    void PointerUp(Vec2 windowPixels);
    void BackKey() { backDown_ = true; }
    // Window size in pixels; sizes below one pixel are refused (the last good size stays).
    void SetScreenSize(int width, int height);
    // Desktop keys as touches: a swipe from the screen's centre in `direction` (x right, y down; one of the
    // four axes) over the next three frames, or a tap at the centre over two. Queued behind each other and
    // behind a real touch that is still down, so the game sees one input path.
    void QueueKeySwipe(Vec2 direction);
    void QueueKeyTap();

    // ---- the reading side ----
    bool GetPointerDown() const { return down_; }  // went down this frame
    bool GetPointer() const { return held_; }      // is down now
    bool GetPointerUp() const { return up_; }      // was lifted this frame
    Vec2 position() const { return position_; }
    bool GetBackKeyDown() const { return backDown_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Frame edges last one frame.
    void EndFrame() override { down_ = up_ = backDown_ = false; }
    // In a window, the engine's input system (fed by SDL events) is read here once a frame.
    void BeginFrame() override;

  private:
    enum class StepKind : unsigned char { Down, Move, Up };
    struct Step {
        StepKind kind;
        Vec2 reference;  // 0..1 of the screen from the top-left corner
    };
    static constexpr int kQueueSize = 32;
    void Queue(StepKind kind, Vec2 reference);
    void PlayQueuedStep();
    void QueueKeysOfFrame();

    World& world_;
    Step queue_[kQueueSize]{};
    int queueHead_ = 0, queueCount_ = 0;
    bool keyTouch_ = false;  // the pointer is down for a key
    Vec2 position_;
    bool held_ = false, down_ = false, up_ = false, backDown_ = false;
    int width_ = 480, height_ = 800;
};

}  // namespace qr
