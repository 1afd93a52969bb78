#pragma once
// The gun's muzzle: where bullets appear (its world position), which way they fly (its forward axis),
// and the flash played at each shot.
#include "platform/core/Component.h"

namespace engine {
class ParticleSystem;
}

class ShootingPointController : public engine::Component {
  public:
    engine::ParticleSystem* muzzleFlashParticle = nullptr;  // scene data

    void PlayMuzzleFlashEffect();
};
