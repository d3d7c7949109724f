#include "engine/core/random.h"

namespace qr {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
}

// xoshiro128**: small, fast, and the same on every platform.
std::uint32_t Random::NextUInt() {
    std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    bool reversed = max < min;
    std::int64_t lo = reversed ? max : min;
    std::uint64_t span = reversed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max)
                                  : static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Unbiased draw in [0, span) by rejection (Lemire's method).
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    std::int64_t offset = static_cast<std::int64_t>(m >> 32);
    // Reversed ranges give (max, min]: shift by one so the excluded end is the lower one.
    return static_cast<int>(reversed ? lo + 1 + offset : lo + offset);
}

float Random::Value() {
    // 24 bits over [0, 2^24 - 1] so both 0 and 1 are reachable.
    return UnitFromBits(NextUInt());
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace qr
