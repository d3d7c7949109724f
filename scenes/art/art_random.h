// A small deterministic generator for scenery variety, seeded from a segment's code. It is separate from
// the world's random generator on purpose: building art must never shift the game's random sequence.
#pragma once

#include <cstdint>
#include <string_view>

namespace qr::art {

class ArtRandom {
  public:
    explicit ArtRandom(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
    static ArtRandom FromText(std::string_view text, std::uint64_t salt = 0) {
        std::uint64_t h = 1469598103934665603ull ^ salt;  // FNV-1a
        for (char c : text)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return ArtRandom(h);
    }
    std::uint64_t Next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [lo, hi]
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
    }
    // [0, count)
    int Index(int count) {
        return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count));
    }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

  private:
    std::uint64_t state_;
};

}  // namespace qr::art
