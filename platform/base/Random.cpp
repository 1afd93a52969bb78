/*
 * Draws reproducible numbers from four words of state, which reseed() fills and next() advances.
 * below() turns the raw 64 bits into an unbiased whole number, and the range() forms and
 * insideUnitSphere() rest on it. Because of retries one call may take several raw draws, so a
 * replay needs the same calls in the same order.
 */
#include "platform/base/Random.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Float draws use 24 bits, a float's whole mantissa: k / 2^24 with k in [0, 2^24] is exact.
constexpr std::uint64_t kUnitSteps = std::uint64_t{1} << 24;

}  // namespace

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    // splitmix64() advances `seed` through its reference, so the four words differ even for seed
    // 0; an all-zero state would yield zeros for ever.
    for (std::uint64_t& word : state_) word = splitmix64(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

std::uint64_t Random::below(std::uint64_t bound) {
    // Values under `threshold` would make some residues more likely than others.
    const std::uint64_t threshold = (0 - bound) % bound;
    // For bound 10 the threshold is 2^64 mod 10 = 6: drawing again on 0 to 5 leaves a multiple of
    // 10 values, equally many for each remainder.
    for (;;) {
        const std::uint64_t r = next();
        if (r >= threshold) return r % bound;
    }
}

double Random::unitClosed() {
    return static_cast<double>(below(kUnitSteps + 1)) / kUnitSteps;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span from the lowest to the highest int overflows an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(span)));
}

float Random::range(float minInclusive, float maxInclusive) {
    const double t = unitClosed();
    // This form gives exactly min at t = 0 and exactly max at t = 1.
    const double value = (1.0 - t) * minInclusive + t * maxInclusive;
    // Ordered here because std::clamp needs lo <= hi, while callers may pass the bounds reversed.
    const auto [lo, hi] = std::minmax(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(value), lo, hi);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
