/*
 * Plays the muzzle flash, doing nothing when no particle is set.
 */
#include "gameplay/ShootingPointController.h"

#include "platform/render/ParticleSystem.h"

void ShootingPointController::PlayMuzzleFlashEffect() {
    if (muzzleFlashParticle) muzzleFlashParticle->play();
}
