/*
 * Builds the two advert SDKs around one shared simulated service, and finds that service again for
 * the registry that is running. The returned factory makes the service from the engine's settings,
 * gives it to a driver component on the registry's object, and passes the same pointer to both
 * SDKs.
 */
#include "app/SimulatedAdverts.h"

#include "platform/ads/AdServiceDriver.h"
#include "platform/ads/AdSimulationConfig.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/ServicesManager.h"

namespace {
// The driver of the first registry lives for the run; later registries' copies destroy themselves.
engine::ads::AdServiceDriver* findRunningDriver() {
    // Before a registry exists there is no driver either, and runningAdService() then returns
    // null.
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    return services ? services->gameObject().getComponent<engine::ads::AdServiceDriver>() : nullptr;
}
}  // namespace

scenes::AdNetworks simulatedAdNetworks() {
    return {[](engine::Engine& engine, engine::GameObject& registry) {
        auto service = std::make_shared<engine::ads::SimulatedAdService>(
            engine::ads::AdSimulationConfig::fromSettings(engine.settings()));
        registry.addComponent<engine::ads::AdServiceDriver>()->service = service;
        return scenes::AdSdks{std::make_unique<engine::ads::AdmobSdk>(service),
                              std::make_unique<engine::ads::VantorSdk>(service)};
    }};
}

std::shared_ptr<engine::ads::SimulatedAdService> runningAdService() {
    engine::ads::AdServiceDriver* driver = findRunningDriver();
    return driver ? driver->service : nullptr;
}
