// Keeps a run that steps fixed frames from going faster than the wall clock (--realtime): two games racing
// each other, each in its own process, must see the same seconds go by.
#pragma once

#include <chrono>
#include <thread>

namespace qr {

class RealTimePacer {
  public:
    explicit RealTimePacer(bool enabled) : enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

    // Waits until `frameSeconds` after the start of the run have passed on the wall clock.
    void WaitUntil(double frameSeconds) const {
        if (!enabled_) return;
        std::this_thread::sleep_until(start_ +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(frameSeconds)));
    }

  private:
    bool enabled_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace qr
