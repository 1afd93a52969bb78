// The window's GL libraries, loaded on a thread of their own before the window asks for them: once the
// preload ends they are in the process, so that SDL's own loading finds them there.
#include "platform/sdl/GlDriverPreload.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <string_view>

namespace {

// Whether the library is loaded (asking takes a reference to it, which this test process keeps).
bool loaded(const char* name) {
    return dlopen(name, RTLD_LAZY | RTLD_NOLOAD) != nullptr;
}

// Whether one of Mesa's drivers (a file named ..._dri.so) is loaded.
bool aDriverLoaded() {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, std::size_t, void*) {
                   return std::string_view(info->dlpi_name).ends_with("_dri.so") ? 1 : 0;
               },
               nullptr) != 0;
}

TEST(GlDriverPreload, TheGlLibrariesAndTheDriverAreLoadedOnceThePreloadEnds) {
    ASSERT_FALSE(aDriverLoaded()) << "loaded before the preload: the test would show nothing";
    { const engine::GlDriverPreload preload; }
    EXPECT_TRUE(loaded("libGL.so.1"));
    EXPECT_TRUE(loaded("libGLX_mesa.so.0"));
    EXPECT_TRUE(aDriverLoaded());
}

}  // namespace
