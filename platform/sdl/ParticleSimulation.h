#pragma once
// Where the particles of an effect are at a moment, worked out from nothing but the effect's settings,
// the time since it was played and its play count: the same frames give the same picture every run,
// and a renderer keeps no state per effect.
#include "platform/base/Math.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace engine {

struct SimulatedParticle {
    Vec3 position{0.0f};  // world units
    float size = 0.0f;    // world units across
    Color color;
};

// Appends the particles alive `elapsedSeconds` after play() of an effect at `origin`.
void simulateParticles(const ParticleSystem::Settings& settings, double elapsedSeconds, int playCount,
                       Vec3 origin, std::vector<SimulatedParticle>& out);

}  // namespace engine
