/*
 * Asks SDL for the folder and copies the path before freeing the buffer, which SDL allocated.
 */
#include "platform/sdl/DataFolder.h"

#include <SDL.h>  // Required for: SDL_GetPrefPath, SDL_free

namespace engine {

std::string userDataFolder(const char* organisation, const char* application) {
    char* path = SDL_GetPrefPath(organisation, application);
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace engine
