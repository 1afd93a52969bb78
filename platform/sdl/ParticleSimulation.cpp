/*
 * Evaluates closed formulas for an effect's particles instead of stepping them forward.
 * simulateParticles() finds the bursts that may still be alive and hands their ages to addBurst(),
 * which turns hashed draws into start, speed and size. Results are appended and the vector is not
 * cleared, so several effects can share it.
 */
#include "platform/sdl/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A well-mixed hash of a particle's identity, so each draw needs no stored random state.
float unitRandom(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
    x ^= (c + 0x85EBCA77C2B2AE63ull) * 0x94D049BB133111EBull;
    x ^= d * 0xD6E8FEB86659FD93ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 33;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

float within(FloatRange range, float t) {
    return range.min + (range.max - range.min) * t;
}

void addBurst(const ParticleSystem::Settings& s, std::uint64_t play, std::uint64_t cycle, double age,
              Vec3 origin, std::vector<SimulatedParticle>& out) {
    const float t = static_cast<float>(age);
    const float life = std::max(s.lifetimeSeconds, 1e-4f);
    for (int i = 0; i < s.count; ++i) {
        const auto id = static_cast<std::uint64_t>(i);
        // The channel number keeps a particle's draws apart; two properties on one channel would
        // rise and fall together.
        auto draw = [&](std::uint64_t channel) {
            return unitRandom(s.seed, play * 1024 + cycle, id, channel);
        };
        const float z = 2.0f * draw(0) - 1.0f;
        const float phi = 6.2831853f * draw(1);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 direction{ring * std::cos(phi), z, ring * std::sin(phi)};
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 starts at half of shapeRadius.
        const Vec3 start = origin + direction * (s.shapeRadius * std::cbrt(draw(2)));
        const float speed = within(s.speed, draw(3));
        SimulatedParticle p;
        p.position = start + direction * (speed * t) + Vec3{0.0f, -0.5f * s.gravity * t * t, 0.0f};
        p.size = within(s.size, draw(4));
        p.color = lerp(s.startColor, s.endColor, t / life);
        out.push_back(p);
    }
}

}  // namespace

void simulateParticles(const ParticleSystem::Settings& s, double elapsed, int playCount, Vec3 origin,
                       std::vector<SimulatedParticle>& out) {
    if (elapsed < 0.0 || s.count <= 0) return;
    const double life = s.lifetimeSeconds;
    const double duration = std::max(static_cast<double>(s.durationSeconds), 1e-3);
    const auto last = s.looping ? static_cast<long long>(std::floor(elapsed / duration)) : 0;
    // Bursts overlap when life exceeds duration. With duration 1, life 2.5 and elapsed 3.2, cycles
    // 0 to 3 are tried; cycle 0 is 3.2 old and dropped below, the others are 2.2, 1.2 and 0.2 old.
    const auto first =
        s.looping ? std::max(0ll, static_cast<long long>(std::floor((elapsed - life) / duration))) : 0;
    const auto play = static_cast<std::uint64_t>(playCount);
    for (long long cycle = first; cycle <= last; ++cycle) {
        const double age = elapsed - static_cast<double>(cycle) * duration;
        if (age >= 0.0 && age < life) addBurst(s, play, static_cast<std::uint64_t>(cycle), age, origin, out);
    }
}

}  // namespace engine
