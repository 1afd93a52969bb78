/*
 * Answers aiming questions in two ways: by casting physics rays from the muzzle, and by comparing
 * the gun's yaw with the bearings of the active ring pieces. The ray tests share one helper that
 * can turn the ray sideways. The kick choice uses angles alone and casts no ray. Nothing here
 * changes the game.
 */
#include "app/GunAim.h"

#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/ShootingPointController.h"
#include "gameplay/TargetController.h"
#include "gameplay/TargetPieceController.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "scenes/Layers.h"

#include <cmath>

namespace gunaim {

namespace {

constexpr float kInLineDegrees = 8.0f;  // a piece this close to the barrel is the one being shot at

float wrap360(float degrees) {
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -320 becomes
    // 40.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// A ray from the muzzle along its forward direction turned `yawDegrees` about the vertical.
bool rayMeetsPiece(engine::Engine& engine, float yawDegrees) {
    const PlayerController* gun = PlayerController::Instance();
    if (!gun || !gun->shootingPointControl) return false;
    const engine::Transform& muzzle = gun->shootingPointControl->transform();
    const engine::Vec3 direction =
        glm::angleAxis(glm::radians(yawDegrees), engine::Vec3(0.0f, 1.0f, 0.0f)) * muzzle.forward();
    // The raycast fills this in, but only its yes or no answer is used.
    engine::PhysicsHit hit;
    return engine.physics().raycast(muzzle.position(), direction, 100.0f, layers::kTargetMask, hit);
}

}  // namespace

bool barrelMeetsPiece(engine::Engine& engine) {
    return rayMeetsPiece(engine, 0.0f);
}

bool barrelMeetsPieceWithin(engine::Engine& engine, float marginDegrees) {
    // Samples three directions, the centre and both edges, and stops at the first miss.
    return rayMeetsPiece(engine, 0.0f) && rayMeetsPiece(engine, marginDegrees) &&
           rayMeetsPiece(engine, -marginDegrees);
}

bool kickClockwise() {
    const PlayerController* gun = PlayerController::Instance();
    const PoolManager* pools = PoolManager::Instance();
    if (!gun || !pools) return true;
    const engine::Vec3 forward = gun->transform().forward();
    const float gunYaw = glm::degrees(std::atan2(forward.x, forward.z));
    float nearestClockwise = 360.0f;
    float nearestAnticlockwise = 360.0f;
    for (const TargetController* ring : pools->listTargetControl) {
        for (const TargetPieceController* piece : ring->targetPieceControls) {
            if (!piece->gameObject().activeInHierarchy()) continue;
            const engine::Vec3 p = piece->transform().position();
            // Bearings are measured about the world's vertical axis through the origin, not from
            // the gun's position. With the gun at 170 and a piece at -150, delta is 40: 40 degrees
            // clockwise or 320 the other way.
            const float delta = wrap360(glm::degrees(std::atan2(p.x, p.z)) - gunYaw);
            // Drops pieces on either side of the barrel, such as deltas 5 and 355; otherwise the
            // piece already in line would decide the side.
            if (delta < kInLineDegrees || delta > 360.0f - kInLineDegrees) continue;
            nearestClockwise = std::min(nearestClockwise, delta);
            nearestAnticlockwise = std::min(nearestAnticlockwise, 360.0f - delta);
        }
    }
    // A tie goes clockwise, as does a level with no other active piece, where both distances are
    // still 360.
    return nearestClockwise <= nearestAnticlockwise;
}

}  // namespace gunaim
