#include "platform/sdl/GlDriverPreload.h"

#include "platform/base/SharedLibrary.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// What SDL's GLX context loads, in that order: the GL dispatch library, Mesa's GLX and Mesa's driver.
// Debian installs Mesa's drivers as one file under every driver's name, so loading it by one name loads
// the driver of whatever card the machine has. A driver folder of the player's own
// (LIBGL_DRIVERS_PATH) is left to Mesa.
void loadGlLibraries() {
    SharedLibrary dispatch("libGL.so.1");
    SharedLibrary glx("libGLX_mesa.so.0");
    if (std::getenv("LIBGL_DRIVERS_PATH")) return;
    SharedLibrary driver(std::string(SPINSHOT_GL_DRIVER_FOLDER) + "/swrast_dri.so");
}

}  // namespace

GlDriverPreload::GlDriverPreload() : thread_(loadGlLibraries) {}

GlDriverPreload::~GlDriverPreload() {
    thread_.join();
}

}  // namespace engine
