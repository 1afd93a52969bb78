/*
 * Reads the advert rules before connecting any network, so that a missing file leaves the
 * registry's object untouched. Each adapter is then added to that object, configured from the
 * engine's settings and made the owner of its SDK. The manager gets plain pointers to both
 * adapters before the rules are loaded into it.
 */
#include "scenes/AdvertsBuilder.h"

#include "online/AdManager.h"
#include "online/AdRulesLoader.h"
#include "online/AdmobController.h"
#include "online/VantorAdController.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/storage/Resources.h"

namespace scenes {

Tarnwick::AdManager* buildAdverts(engine::Engine& engine, engine::GameObject& registry,
                                  const AdNetworks& networks) {
    if (!networks.connect) return nullptr;
    const std::optional<std::string> rules = engine.resources().readText("data/adverts.json");
    if (!rules) {
        engine::log::warning("Adverts: data/adverts.json is missing; the game runs without adverts");
        return nullptr;
    }
    AdSdks sdks = networks.connect(engine, registry);

    auto* admob = registry.addComponent<Tarnwick::AdmobController>();
    admob->ConfigureFrom(engine.settings());
    admob->sdk = std::move(sdks.admob);
    auto* vantor = registry.addComponent<Tarnwick::VantorAdController>();
    vantor->ConfigureFrom(engine.settings());
    vantor->sdk = std::move(sdks.vantor);
    auto* manager = registry.addComponent<Tarnwick::AdManager>();
    manager->admobController = admob;
    manager->vantorAdController = vantor;
    // An error from the rules is only logged: the manager is still returned, whereas a missing
    // file gives null.
    const std::string error = Tarnwick::AdRulesLoader::Load(*rules, "adverts.json", *manager);
    if (!error.empty()) engine::log::warning("Adverts: " + error + "; no adverts are shown");
    return manager;
}

}  // namespace scenes
