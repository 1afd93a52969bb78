#pragma once
// Seedable random numbers for gameplay draws (xoshiro256** seeded through splitmix64).
// One engine-wide instance, so a fixed seed replays a level exactly.
#include "platform/base/Math.h"

#include <array>
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <=
    // minInclusive.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive]; both bounds can come out.
    float range(float minInclusive, float maxInclusive);
    // Uniform point inside (or on) the sphere of radius 1 about the origin.
    Vec3 insideUnitSphere();

    void reseed(std::uint64_t seed);

  private:
    std::uint64_t next();
    std::uint64_t below(std::uint64_t bound);  // uniform in [0, bound), bound > 0, without modulo bias
    double unitClosed();                       // uniform in [0, 1], both ends included

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
