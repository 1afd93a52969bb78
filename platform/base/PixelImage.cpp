#include "platform/base/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <fstream>

// The PNG writer is compiled here, privately (static), so that no other file defining it can clash.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>  // Required for: stbi_write_png_to_func

namespace engine {

namespace {
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255.0f));
}

void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

PixelImage PixelImage::filled(int width, int height, Color color) {
    PixelImage image;
    image.fill(width, height, color);
    return image;
}

void PixelImage::fill(int newWidth, int newHeight, Color color) {
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    channels = 3;
    const std::uint8_t rgb[3] = {toByte(color.r), toByte(color.g), toByte(color.b)};
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    if (pixels.empty()) return;
    // One pixel, then the filled part copied onto the rest, doubling: a screen's worth at copying
    // speed (the headless screenshot at every level's end is such an image).
    std::copy(rgb, rgb + 3, pixels.begin());
    for (std::size_t done = 3; done < pixels.size(); done *= 2)
        std::copy_n(pixels.begin(), std::min(done, pixels.size() - done), pixels.begin() + done);
}

bool PixelImage::isValid() const {
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4) return false;
    return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                static_cast<std::size_t>(channels);
}

std::vector<std::uint8_t> encodePng(const PixelImage& image) {
    std::vector<std::uint8_t> png;
    if (!image.isValid()) return png;
    const int rowBytes = image.width * image.channels;
    if (!stbi_write_png_to_func(appendToVector, &png, image.width, image.height, image.channels,
                                image.pixels.data(), rowBytes)) {
        png.clear();
    }
    return png;
}

bool writePngFile(const PixelImage& image, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> png = encodePng(image);
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
