#pragma once
// The game's state as the scripted driver and the bot report it.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

// Scene name, in-game and gun states, bullets left, pieces placed and destroyed, collected and total
// coins (fields of a level are null outside the "Ingame" scene), and the advert showing now.
nlohmann::json describeGameState(engine::Engine& engine);
