/*
 * Fills in the callbacks that a level and its gun hold, using free functions that fetch the
 * services manager anew at each call. Neither function keeps a pointer between calls. A null at
 * any step ends the chain early, as false or as no capture.
 */
#include "scenes/LevelConnections.h"

#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "online/AdManager.h"
#include "online/ShareManager.h"
#include "services/ServicesManager.h"

namespace scenes {

namespace {

bool isRewardedVideoReady() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    Tarnwick::AdManager* ads = services ? services->AdManager() : nullptr;
    return ads && ads->IsRewardedVideoAdReady();
}

// The capture runs on the long-lived share manager, so it outlives the level's scene.
void takeScreenshot() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    if (Tarnwick::ShareManager* share = services ? services->ShareManager() : nullptr)
        share->startTask(share->CRTakeScreenshot());
}

}  // namespace

void connectLevel(IngameManager& level) {
    // Assigned without being called, so the advert state isn't read at this point.
    level.isRewardedVideoReady = isRewardedVideoReady;
}

void connectGun(PlayerController& gun) {
    gun.takeScreenshot = takeScreenshot;
}

}  // namespace scenes
