#pragma once
// Authors the advert orchestration and the two network adapters on the registry's object, with the
// simulated ad service behind both SDK stand-ins.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnwick {
class AdManager;
}

namespace scenes {

Tarnwick::AdManager* buildAdverts(engine::Engine& engine, engine::GameObject& registry);

}  // namespace scenes
