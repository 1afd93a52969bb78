#pragma once
// Authors the advert orchestration and the two network adapters on the registry's object, with the
// simulated ad service behind both SDK stand-ins (advanced once per frame by its driver).
#include <memory>

namespace engine {
class Engine;
class GameObject;
namespace ads {
class SimulatedAdService;
}
}  // namespace engine

namespace Tarnwick {
class AdManager;
}

namespace scenes {

// Null when the advert rules cannot be read (one log line): the game then runs without adverts.
Tarnwick::AdManager* buildAdverts(engine::Engine& engine, engine::GameObject& registry);

// The advert service of the registry that stays for the run, for the scripted driver's `ad` commands.
std::shared_ptr<engine::ads::SimulatedAdService> runningAdService();

}  // namespace scenes
