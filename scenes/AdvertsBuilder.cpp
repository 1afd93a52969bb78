#include "scenes/AdvertsBuilder.h"

#include "online/AdManager.h"
#include "online/AdRulesLoader.h"
#include "online/AdmobController.h"
#include "online/VantorAdController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ads/AdServiceDriver.h"
#include "platform/ads/AdSimulationConfig.h"
#include "platform/ads/AdmobSdk.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/ads/VantorSdk.h"
#include "services/ServicesManager.h"

namespace scenes {

namespace {
// The driver of the first registry lives for the run; later registries' copies destroy themselves.
engine::ads::AdServiceDriver* findRunningDriver() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    return services ? services->gameObject().getComponent<engine::ads::AdServiceDriver>() : nullptr;
}
}  // namespace

std::shared_ptr<engine::ads::SimulatedAdService> runningAdService() {
    engine::ads::AdServiceDriver* driver = findRunningDriver();
    return driver ? driver->service : nullptr;
}

Tarnwick::AdManager* buildAdverts(engine::Engine& engine, engine::GameObject& registry) {
    const std::optional<std::string> rules = engine.resources().readText("data/adverts.json");
    if (!rules) {
        engine::log::warning("Adverts: data/adverts.json is missing; the game runs without adverts");
        return nullptr;
    }
    auto service = std::make_shared<engine::ads::SimulatedAdService>(
        engine::ads::AdSimulationConfig::fromSettings(engine.settings()));
    registry.addComponent<engine::ads::AdServiceDriver>()->service = service;

    auto* admob = registry.addComponent<Tarnwick::AdmobController>();
    admob->ConfigureFrom(engine.settings());
    admob->sdk = std::make_unique<engine::ads::AdmobSdk>(service);
    auto* vantor = registry.addComponent<Tarnwick::VantorAdController>();
    vantor->ConfigureFrom(engine.settings());
    vantor->sdk = std::make_unique<engine::ads::VantorSdk>(service);

    auto* manager = registry.addComponent<Tarnwick::AdManager>();
    manager->admobController = admob;
    manager->vantorAdController = vantor;
    const std::string error = Tarnwick::AdRulesLoader::Load(*rules, "adverts.json", *manager);
    if (!error.empty()) engine::log::warning("Adverts: " + error + "; no adverts are shown");
    return manager;
}

}  // namespace scenes
