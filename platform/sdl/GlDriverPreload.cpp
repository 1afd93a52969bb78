#include "platform/sdl/GlDriverPreload.h"

#ifndef __EMSCRIPTEN__
#include "platform/base/SharedLibrary.h"

#include <cstdlib>
#include <string>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__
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
#endif

GlDriverPreload::GlDriverPreload() {
#ifndef __EMSCRIPTEN__  // the browser's GL is the page's WebGL: nothing to load
    thread_ = std::thread(loadGlLibraries);
#endif
}

GlDriverPreload::~GlDriverPreload() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace engine
