#pragma once
// The advert services as the registry carries them, built in code for the Ad* suites: the registry's
// coin, sound and coin-animation services, the ad manager, both network adapters on stand-in SDKs,
// one simulated ad service and the component that drives it. Three scenes can be loaded: "Home",
// "Ingame" (an in-game manager with an empty level table, so that its state can be set by hand) and
// "Character" (neither home nor a level).
//
// Frames are 1/64 s, a power of two, so that sums of frame times are exact and "5 s" means 320 frames.
#include "platform/ads/AdSimulationConfig.h"
#include "platform/core/Engine.h"
#include "tests/RegistryFixture.h"

#include <memory>
#include <string>

class IngameManager;

namespace engine::ads {
class AdServiceDriver;
class SimulatedAdService;
}  // namespace engine::ads

namespace Tarnwick {
class AdManager;
class AdmobController;
class VantorAdController;
}  // namespace Tarnwick

namespace ad_test {

constexpr float kFrame = 1.0f / 64.0f;

// Well-formed identifiers of both networks, as a settings file holds them.
std::string ValidAdSettingsJson();

// Every kind of advert fills; loads take 0.25 s, videos 2 s; scaled time never stops for an advert.
engine::ads::AdSimulationConfig QuickSimulation();

class AdWorld {
  public:
    explicit AdWorld(engine::ads::AdSimulationConfig simulation = QuickSimulation(),
                     const std::string& settingsJson = ValidAdSettingsJson());
    ~AdWorld();
    AdWorld(const AdWorld&) = delete;
    AdWorld& operator=(const AdWorld&) = delete;

    void Frames(int count = 1);
    // Frames until `seconds` of scaled time have passed.
    void RunFor(double seconds);
    // Loads "Home", "Ingame" or "Character" and runs the frame that starts it.
    void Load(const std::string& scene);
    IngameManager* Ingame() const;
    int TotalCoins() const;

    std::unique_ptr<engine::Engine> engine;
    fixtures::Registry registry;
    std::shared_ptr<engine::ads::SimulatedAdService> service;
    Tarnwick::AdManager* ads = nullptr;
    Tarnwick::AdmobController* admob = nullptr;
    Tarnwick::VantorAdController* vantor = nullptr;
    engine::ads::AdServiceDriver* driver = nullptr;

  private:
    void CheckSoleRegistry() const;
};

}  // namespace ad_test
