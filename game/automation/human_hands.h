// HumanHands: the autoplay bot's gestures as a person's hands make them. The bot sees and decides at once;
// its hands carry a decision out `reactionSeconds` later and, with probability `mistakes` per decision,
// make a wrong but plausible move instead (the other way, a roll for a jump, or nothing at all). Its
// chance comes from a generator of its own, so the game's random sequence stays the game's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/random.h"

namespace qr {

class HumanHands {
  public:
    // The gestures, as the bot numbers them: 0 none, 1 left, 2 right, 3 up, 4 down, 5 tap, 6 double tap.
    static constexpr int kNone = 0, kLeft = 1, kRight = 2, kUp = 3, kDown = 4;

    explicit HumanHands(std::uint64_t seed) : random_(seed ^ 0x9E3779B97F4A7C15ull) {}

    float reactionSeconds = 0;
    float mistakes = 0;  // 0 to 1

    // A decision made at `now`: it goes out at now + reaction, perhaps as another gesture. Taps are never
    // mistaken (they answer menus and dialogs).
    void Decide(int gesture, double now);
    // The next gesture due by `now`, or kNone; call until it gives kNone.
    int TakeDue(double now);
    // Decisions not yet carried out.
    bool pending() const { return count_ > 0; }
    int mistakesMade() const { return mistakesMade_; }

    // The wrong but plausible move for a gesture (for a roll of `draw` in [0, 1)).
    static int MistakeFor(int gesture, float draw);

  private:
    struct Queued {
        int gesture = kNone;
        double due = 0;
    };
    std::array<Queued, 16> queue_{};  // a ring: decisions come in order of their due time
    std::size_t first_ = 0, count_ = 0;
    Random random_;
    int mistakesMade_ = 0;
};

}  // namespace qr
