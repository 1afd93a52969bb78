#include "app/ModelPlayer.h"

#include "app/GunAim.h"
#include "app/Presses.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kShortestDelaySeconds = 0.05;  // no finger lands sooner after deciding to tap

}  // namespace

ModelPlayer::ModelPlayer(engine::Engine& engine, const PlayerSkill& skill, std::uint64_t seed)
    : engine_(engine), skill_(skill), random_(seed ^ 0x5C111ED0ULL) {}

void ModelPlayer::beforeFrame() {
    const IngameManager* level = IngameManager::Instance();
    if (!level) return;
    if (level->IngameState() == Tarnwick::IngameState::Ingame_Revive) {
        if (!reviveAsked_) reviveAsked_ = tapButton(engine_, "reviveBtnTrans");
        return;
    }
    const PlayerController* gun = PlayerController::Instance();
    if (level->IngameState() != Tarnwick::IngameState::Ingame_Playing || !gun ||
        gun->PlayerState() != Tarnwick::PlayerState::Player_Living || !level->IsAbleToShoot()) {
        return;
    }
    const double now = engine_.clock().time();
    if (playingSince_ < 0.0) playingSince_ = now;
    if (tapAt_ < 0.0) {
        aim(now);
        return;
    }
    if (now + 1e-9 < tapAt_) return;
    const engine::Display& display = engine_.display();
    const float viewportX = tapClockwise_ ? 0.75f : 0.25f;
    engine_.input().queueTap(
        {viewportX * static_cast<float>(display.width), 0.45f * static_cast<float>(display.height)});
    ++taps_;
    lastTap_ = now;
    tapAt_ = -1.0;
    safeShotChoice_ = -1;
}

// Decides whether what the player sees now is worth a tap. With nothing in line, a hasty player taps
// to turn the gun after a moment (spending a bullet); one who waits for a safe shot lets the rings bring
// a piece round, for a long while at least.
void ModelPlayer::aim(double now) {
    if (lastTap_ >= 0.0 && now - lastTap_ < skill_.tapCooldownSeconds) return;
    const PlayerController* gun = PlayerController::Instance();
    const float spin = gun->rigid ? std::abs(gun->rigid->angularVelocityDegrees()) : 0.0f;
    const bool steady = spin <= skill_.steadySpinDegreesPerSecond;
    const double idle = now - std::max(lastTap_, playingSince_);
    const bool waits = waitsForASafeShot() && idle < skill_.longestWaitSeconds;
    const bool inLine = waits ? steady && gunaim::barrelMeetsPieceWithin(engine_, skill_.safeMarginDegrees)
                              : gunaim::barrelMeetsPiece(engine_);
    if (inLine || (!waits && steady && idle >= skill_.patienceSeconds)) decideToTap(now);
}

void ModelPlayer::decideToTap(double now) {
    tapClockwise_ = gunaim::kickClockwise();
    if (random_.range(0.0f, 1.0f) < skill_.wrongSideChance) tapClockwise_ = !tapClockwise_;
    tapAt_ = now + delayOfTap();
}

// Reaction time plus a normal scatter (Box-Muller on two uniform draws).
float ModelPlayer::delayOfTap() {
    const float u1 = std::max(random_.range(0.0f, 1.0f), 1e-6f);
    const float u2 = random_.range(0.0f, 1.0f);
    const float normal = std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * std::numbers::pi_v<float> * u2);
    return static_cast<float>(
        std::max(kShortestDelaySeconds,
                 static_cast<double>(skill_.reactionSeconds + skill_.timingNoiseSeconds * normal)));
}

bool ModelPlayer::waitsForASafeShot() {
    if (safeShotChoice_ < 0) safeShotChoice_ = random_.range(0.0f, 1.0f) < skill_.safeShotChance ? 1 : 0;
    return safeShotChoice_ == 1;
}
