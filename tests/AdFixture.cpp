/*
 * Assembles one engine per AdWorld and wires the advert services onto it by hand, so a test can
 * drive frames and watch both networks through a single simulated service. The constructor makes
 * the engine, registers three scenes, builds the registry and gives each adapter an SDK over the
 * shared service, which the driver also holds. It runs no frame itself, so a test can still set
 * the manager's rules before anything starts. Time then moves through Frames, RunFor and Load, and
 * one AdWorld may be alive at a time.
 */
#include "tests/AdFixture.h"

#include "gameplay/IngameManager.h"
#include "online/AdManager.h"
#include "online/AdmobController.h"
#include "online/VantorAdController.h"
#include "platform/ads/AdServiceDriver.h"
#include "platform/ads/AdmobSdk.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/ads/VantorSdk.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "scenes/LevelConnections.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

#include <stdexcept>

namespace ad_test {

namespace {

// Settings that do not parse end in std::invalid_argument carrying the parser's message, so a
// mistake in a test's JSON shows up at construction. The seed is fixed, which gives each world's
// engine the same starting point for its random draws.
std::unique_ptr<engine::Engine> MakeEngine(const std::string& settingsJson) {
    std::string error;
    std::optional<engine::Settings> settings = engine::Settings::fromJson(settingsJson, error);
    if (!settings) throw std::invalid_argument("test settings: " + error);
    engine::EngineBackends backends;
    backends.settings = std::make_unique<engine::Settings>(std::move(*settings));
    backends.seed = 11;
    return std::make_unique<engine::StandardEngine>(std::move(backends));
}

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.registerScene("Home", [](engine::Engine&) {});
    scenes.registerScene("Character", [](engine::Engine&) {});
    // The only scene with content. Its manager is made by the load, not by the AdWorld
    // constructor, which is why Ingame() looks it up through the static instance instead of a
    // stored pointer.
    scenes.registerScene("Ingame", [](engine::Engine& engine) {
        engine::World::BuildScope build(engine.world());
        scenes::connectLevel(*engine.world().createObject("IngameManager")->addComponent<IngameManager>());
    });
}

}  // namespace

std::string ValidAdSettingsJson() {
    return R"({"ads": {
        "admob": {"appId": "ca-app-pub-1234567890123456~1234567890",
                  "bannerId": "ca-app-pub-1234567890123456/1111111111",
                  "interstitialId": "ca-app-pub-1234567890123456/2222222222",
                  "rewardedVideoId": "ca-app-pub-1234567890123456/3333333333",
                  "bannerPosition": 1},
        "vantor": {"gameId": "1234567", "testMode": true, "bannerPosition": 4}}})";
}

engine::ads::AdSimulationConfig QuickSimulation() {
    engine::ads::AdSimulationConfig config;
    config.loadSeconds = 0.25f;
    config.videoSeconds = 2.0f;
    config.pauseGameWhileShowing = false;
    config.seed = 5;
    return config;
}

AdWorld::AdWorld(engine::ads::AdSimulationConfig simulation, const std::string& settingsJson)
    : engine(MakeEngine(settingsJson)),
      service(std::make_shared<engine::ads::SimulatedAdService>(simulation)) {
    RegisterScenes(engine->scenes());
    engine::World::BuildScope build(engine->world());
    registry = fixtures::buildRegistry(*engine);
    ads = registry.object->addComponent<Tarnwick::AdManager>();
    admob = registry.object->addComponent<Tarnwick::AdmobController>();
    vantor = registry.object->addComponent<Tarnwick::VantorAdController>();
    driver = registry.object->addComponent<engine::ads::AdServiceDriver>();

    admob->ConfigureFrom(engine->settings());
    // Both SDKs and the driver get the same service, so its showing advert and its load counts
    // cover the two networks together.
    admob->sdk = std::make_unique<engine::ads::AdmobSdk>(service);
    vantor->ConfigureFrom(engine->settings());
    vantor->sdk = std::make_unique<engine::ads::VantorSdk>(service);
    driver->service = service;
    ads->admobController = admob;
    ads->vantorAdController = vantor;
    registry.services->adManager = ads;
}

// Frames calls this before its first frame, and Load reaches it through Frames, so a second living
// world is reported as std::logic_error instead of as puzzling results.
void AdWorld::CheckSoleRegistry() const {
    // The registry keeps the first instance: a second world's services would never run.
    if (Tarnwick::ServicesManager::Instance() != registry.services) {
        throw std::logic_error("another AdWorld is alive: one registry at a time");
    }
}

AdWorld::~AdWorld() = default;

void AdWorld::Frames(int count) {
    CheckSoleRegistry();
    for (int i = 0; i < count; ++i) engine->runFrame(kFrame);
}

void AdWorld::RunFor(double seconds) {
    engine->runFor(seconds, kFrame);
}

void AdWorld::Load(const std::string& scene) {
    engine->scenes().loadScene(scene);
    Frames(2);  // the load happens after the first frame; the second starts the new scene
}

IngameManager* AdWorld::Ingame() const {
    return IngameManager::Instance();
}

int AdWorld::TotalCoins() const {
    return registry.coins->TotalCoins();
}

}  // namespace ad_test
