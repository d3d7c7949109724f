// A token bucket: the rate limit of one peer. It fills at `rate` tokens a second up to `burst`; a message
// takes its cost out, and a peer whose bucket cannot pay is sending faster than any honest client does.
#pragma once

#include <algorithm>
#include <chrono>

namespace qr::rooms {

class TokenBucket {
  public:
    using Clock = std::chrono::steady_clock;

    TokenBucket() = default;
    TokenBucket(double rate, double burst, Clock::time_point now)
        : rate_(rate), burst_(burst), tokens_(burst), last_(now) {}

    // Takes `cost` tokens if the bucket holds them; false (and nothing taken) otherwise.
    bool Take(double cost, Clock::time_point now) {
        if (now > last_) {
            const double seconds = std::chrono::duration<double>(now - last_).count();
            tokens_ = std::min(burst_, tokens_ + seconds * rate_);
            last_ = now;
        }
        if (tokens_ < cost) return false;
        tokens_ -= cost;
        return true;
    }

  private:
    double rate_ = 0;   // tokens per second
    double burst_ = 0;  // most tokens held at once
    double tokens_ = 0;
    Clock::time_point last_{};
};

}  // namespace qr::rooms
