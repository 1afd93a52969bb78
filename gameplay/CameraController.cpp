/*
 * Jitters the camera around a recorded home position, with one task per shake; the tasks share
 * that position and a count of running shakes.
 */
#include "gameplay/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

CameraController* CameraController::instance_ = nullptr;

void CameraController::awake() {
    engine::claimNewestInstance(instance_, *this);
}

void CameraController::onDestroy() {
    engine::releaseInstance(instance_, *this);
}

// Disabling ends every shake task: bring the camera home now, as none of them will.
void CameraController::onDisable() {
    // A shake still in its delay is not counted: it has recorded no home yet, so there is nothing
    // to restore.
    if (runningShakes_ == 0) return;
    runningShakes_ = 0;
    transform().setPosition(originalPos_);
}

void CameraController::Shake() {
    startTask(CRSharking());
}

engine::Task CameraController::CRSharking() {
    co_await engine::waitSeconds(kShakeDelay);
    if (runningShakes_++ == 0) originalPos_ = transform().position();
    // With the defaults, a budget of 0.5 drained at 1.5 per second lasts about 0.33 s.
    float shakeDurationTemp = shakeDuration;
    while (shakeDurationTemp > 0.0f) {
        const engine::Vec3 p = originalPos_ + engine().random().insideUnitSphere() * shakeAmount;
        transform().setPosition({p.x, originalPos_.y, p.z});
        shakeDurationTemp -= engine().clock().deltaTime() * decreaseFactor;
        co_await engine::nextFrame();
    }
    if (--runningShakes_ == 0) transform().setPosition(originalPos_);
}
