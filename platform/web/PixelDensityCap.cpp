#include "platform/web/PixelDensityCap.h"

// PixelDensityCap.js, linked into the program with the rest of the page's side of this layer.
extern "C" void spinshot_cap_pixel_density(double cap);

namespace engine::web {

void capPixelDensity(double cap) {
    spinshot_cap_pixel_density(cap);
}

}  // namespace engine::web
