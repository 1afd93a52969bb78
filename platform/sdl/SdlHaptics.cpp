/*
 * Starts SDL's haptic subsystem, keeps the first device whose rumble can be initialised, and plays
 * timed rumbles on it. open() returns an object even on failure, and a null device then makes
 * vibrate() return early.
 */
#include "platform/sdl/SdlHaptics.h"

#include "platform/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {

SDL_Haptic* openFirstRumble() {
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // SDL needs the rumble initialised before SDL_HapticRumblePlay(), so a device that fails
        // here is closed and the search goes on.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) return device;
        SDL_HapticClose(device);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log::info(std::string("Haptics: no haptic support (") + SDL_GetError() +
                  "); the game does not vibrate");
        return std::unique_ptr<SdlHaptics>(new SdlHaptics(false, nullptr));
    }
    SDL_Haptic* device = openFirstRumble();
    if (!device) log::info("Haptics: no device that can vibrate; the game does not vibrate");
    return std::unique_ptr<SdlHaptics>(new SdlHaptics(true, device));
}

SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::vibrate(float seconds, float strength) {
    // The negated comparisons also turn away NaN, which must not reach the integer conversion
    // below.
    if (!device_ || !(seconds > 0.0f) || !(strength > 0.0f)) return;
    // The cap bounds the conversion: 0.25 seconds gives 250, and an hour gives 10000.
    const auto milliseconds = static_cast<Uint32>(std::min(seconds, 10.0f) * 1000.0f);
    SDL_HapticRumblePlay(device_, std::clamp(strength, 0.0f, 1.0f), milliseconds);
}

}  // namespace engine
