/*
 * Notes when an effect was played and derives its state from the engine clock, without an update
 * step.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace engine {

void ParticleSystem::play() {
    playTime_ = engine().clock().time();
    ++playCount_;
    playing_ = true;
}

void ParticleSystem::stop() {
    playing_ = false;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    if (settings_.looping) return true;
    // The longer time counts: duration 1 with lifetime 2 plays for 2 seconds.
    return elapsedSincePlay() < std::max(settings_.durationSeconds, settings_.lifetimeSeconds);
}

double ParticleSystem::elapsedSincePlay() const {
    return playCount_ == 0 ? 0.0 : engine().clock().time() - playTime_;
}

}  // namespace engine
