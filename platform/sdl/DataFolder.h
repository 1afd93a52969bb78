#pragma once
// Where the player's save file lives by default: the user's data folder for the game.
#include <string>

namespace engine {

// The per-user folder for (organisation, application), created when missing; empty when the platform
// cannot give one.
std::string userDataFolder(const char* organisation, const char* application);

}  // namespace engine
