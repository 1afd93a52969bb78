/*
 * Advances the advert service each frame and freezes game time while an advert covers the game, if
 * the configuration asks for that.
 */
#include "platform/ads/AdServiceDriver.h"

#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Engine.h"

namespace engine::ads {

void AdServiceDriver::lateUpdate() {
    if (!service) return;
    // Unscaled, because the advert itself must go on while the time scale is 0.
    service->update(engine().clock().unscaledDeltaTime());
    const bool covered = service->showing() != nullptr && service->config().pauseGameWhileShowing;
    if (covered && !pausing_) pauseGame();
    if (!covered && pausing_) resumeGame();
}

void AdServiceDriver::onDisable() {
    // lateUpdate no longer runs once disabled, so the game would stay frozen without this.
    if (pausing_) resumeGame();
}

void AdServiceDriver::pauseGame() {
    // Must run once per pause, as pausing_ ensures: a second call would save 0 and lose, say, a
    // slow-motion scale of 0.5.
    timeScaleBeforePause_ = engine().clock().timeScale();
    engine().clock().setTimeScale(0.0f);
    pausing_ = true;
}

void AdServiceDriver::resumeGame() {
    engine().clock().setTimeScale(timeScaleBeforePause_);
    pausing_ = false;
}

}  // namespace engine::ads
