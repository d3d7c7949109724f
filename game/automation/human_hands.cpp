#include "game/automation/human_hands.h"

namespace qr {

int HumanHands::MistakeFor(int gesture, float draw) {
    // Half the time the hands do nothing; otherwise the move that is easiest to confuse with the right one.
    if (draw < 0.5f) return kNone;
    switch (gesture) {
        case kLeft:
            return kRight;
        case kRight:
            return kLeft;
        case kUp:
            return kDown;
        case kDown:
            return kUp;
        default:
            return gesture;
    }
}

void HumanHands::Decide(int gesture, double now) {
    if (gesture == kNone) return;
    if (gesture >= kLeft && gesture <= kDown && mistakes > 0 && random_.Value() < mistakes) {
        gesture = MistakeFor(gesture, random_.Value() * 0.999f);
        ++mistakesMade_;
        if (gesture == kNone) return;
    }
    if (count_ == queue_.size()) {  // full: the oldest decision is carried out now, the rest keep their time
        first_ = (first_ + 1) % queue_.size();
        --count_;
    }
    queue_[(first_ + count_) % queue_.size()] = {gesture, now + static_cast<double>(reactionSeconds)};
    ++count_;
}

int HumanHands::TakeDue(double now) {
    if (count_ == 0 || queue_[first_].due > now + 1e-9) return kNone;
    const int gesture = queue_[first_].gesture;
    first_ = (first_ + 1) % queue_.size();
    --count_;
    return gesture;
}

}  // namespace qr
