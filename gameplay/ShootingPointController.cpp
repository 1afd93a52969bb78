#include "gameplay/ShootingPointController.h"

#include "platform/ParticleSystem.h"

void ShootingPointController::PlayMuzzleFlashEffect() {
    if (muzzleFlashParticle) muzzleFlashParticle->play();
}
