#pragma once
// Authors the advert orchestration and the two network adapters on the registry's object, in front of
// the ad networks that app/ chose (see AdNetworks).
#include "platform/ads/AdmobSdk.h"
#include "platform/ads/VantorSdk.h"

#include <functional>
#include <memory>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnwick {
class AdManager;
}

namespace scenes {

// The two networks' SDKs for one registry's adapters.
struct AdSdks {
    std::unique_ptr<engine::ads::AdmobSdk> admob;
    std::unique_ptr<engine::ads::VantorSdk> vantor;
};

// How the game reaches the ad networks, chosen by app/: on the desktop the simulated service, whose
// per-frame driver goes on the registry's object; a phone build hands in the real SDKs. `connect` runs
// for every registry a scene builds (only the first one stays for the run). Unset: no adverts.
struct AdNetworks {
    std::function<AdSdks(engine::Engine& engine, engine::GameObject& registry)> connect;
};

// Null when there are no networks or the advert rules cannot be read (one log line): the game then
// runs without adverts.
Tarnwick::AdManager* buildAdverts(engine::Engine& engine, engine::GameObject& registry,
                                  const AdNetworks& networks);

}  // namespace scenes
