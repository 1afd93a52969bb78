/*
 * Takes over a pixel buffer if its length matches the dimensions; otherwise size and pixels keep
 * their empty defaults.
 */
#include "platform/render/Texture.h"

#include "platform/base/Log.h"

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)) {
    // Signs are tested first, as a negative int would convert to a huge size. A 2x2 picture needs
    // 16 bytes.
    const bool sized = width > 0 && height > 0 &&
                       rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!sized) {
        log::warning("Texture: '" + name_ + "' has " + std::to_string(rgba.size()) + " bytes for " +
                     std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels; left empty");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

}  // namespace engine
