// The one seeded random generator of a world. Whole-number draws exclude the upper bound; float ranges
// include both ends. The sequence depends only on the seed, so a seeded run repeats bit for bit.
#pragma once

#include <cstdint>

namespace qr {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }

    void SetSeed(std::uint64_t seed);
    std::uint64_t Seed() const { return seed_; }

    // A whole number in [min, max). When max <= min: min if equal, else a number in (max, min].
    int Range(int min, int max);
    // A float in [min, max], both ends reachable.
    float Range(float min, float max);
    // A float in [0, 1], both ends reachable.
    float Value();
    // The raw 32-bit stream.
    std::uint32_t NextUInt();
    // How Value() maps 32 random bits onto [0, 1]: all zeros give 0, all ones give 1.
    static float UnitFromBits(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

  private:
    std::uint64_t seed_ = 1;
    std::uint32_t state_[4] = {};
};

}  // namespace qr
