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
namespace {

// Key swipes travel this share of the screen: past every swipe threshold at any window size.
constexpr float kKeySwipeShare = 0.3f;
constexpr Vec2 kCentre{0.5f, 0.5f};

}  // namespace

void PointerInput::Queue(StepKind kind, Vec2 reference) {
    if (queueCount_ >= kQueueSize) return;  // a held-down key storm drops the surplus
    queue_[(queueHead_ + queueCount_) % kQueueSize] = {kind, reference};
    ++queueCount_;
}

void PointerInput::QueueKeySwipe(Vec2 direction) {
    if (queueCount_ + 3 > kQueueSize) return;
    const Vec2 end = kCentre + direction * kKeySwipeShare;
    Queue(StepKind::Down, kCentre);
    Queue(StepKind::Move, end);
    Queue(StepKind::Up, end);
}

void PointerInput::QueueKeyTap() {
    if (queueCount_ + 2 > kQueueSize) return;
    Queue(StepKind::Down, kCentre);
    Queue(StepKind::Up, kCentre);
}

void PointerInput::PlayQueuedStep() {
    if (queueCount_ == 0) return;
    // A real touch owns the pointer; keys wait until it is lifted.
    if (held_ && !keyTouch_) return;
    const Step step = queue_[queueHead_];
    queueHead_ = (queueHead_ + 1) % kQueueSize;
    --queueCount_;
    const Vec2 at{step.reference.x * static_cast<float>(width_),
                  step.reference.y * static_cast<float>(height_)};
    switch (step.kind) {
        case StepKind::Down:
            PointerDown(at);
            keyTouch_ = true;
            break;
        case StepKind::Move:
            PointerMove(at);
            break;
        case StepKind::Up:
            PointerUp(at);
            keyTouch_ = false;
            break;
    }
}

void PointerInput::QueueKeysOfFrame() {
    const InputSystem* input = world_.FindSystem<InputSystem>();
    if (!input) return;
    // Arrow keys and WASD (the backend maps both to these keys) swipe; each Space press is one tap, so
    // two quick presses are the double tap.
    if (input->GetKeyDown(Key::Left)) QueueKeySwipe({-1, 0});
    if (input->GetKeyDown(Key::Right)) QueueKeySwipe({1, 0});
    if (input->GetKeyDown(Key::Up)) QueueKeySwipe({0, -1});
    if (input->GetKeyDown(Key::Down)) QueueKeySwipe({0, 1});
    if (input->GetKeyDown(Key::Space)) QueueKeyTap();
}

void PointerInput::BeginFrame() {
    if (const InputSystem* input = world_.FindSystem<InputSystem>()) {
        SetScreenSize(input->screenWidth(), input->screenHeight());
        // The engine reports positions from the bottom-left; the game's pointer uses window pixels.
        const Vec2 at{input->mousePosition().x,
                      static_cast<float>(input->screenHeight()) - input->mousePosition().y};
        if (!keyTouch_) {
            if (input->GetMouseButtonDown()) PointerDown(at);
            if (input->GetMouseButton()) PointerMove(at);
            if (input->GetMouseButtonUp()) PointerUp(at);
        }
        if (input->GetKeyDown(Key::Escape)) BackKey();
        QueueKeysOfFrame();
    }
    // Scripts and tests that feed this system directly may queue key touches too.
    PlayQueuedStep();
}

}  // namespace qr
