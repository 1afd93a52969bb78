#pragma once
// A picture in memory, as the screen capture delivers it: 8 bits per channel, rows from the top, no
// padding between rows. The capture is RGB (3 channels); 1 to 4 channels are valid.
// encodePng() turns it into the bytes of a PNG file for the share sheet.
#include "platform/base/Math.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> pixels;  // width × height × channels bytes

    // An RGB picture of one colour (its alpha ignored).
    static PixelImage filled(int width, int height, Color color);
    // Makes this picture such a one in place, keeping its buffer when it is large enough.
    void fill(int newWidth, int newHeight, Color color);

    // A positive size, 1 to 4 channels and exactly the bytes they need.
    bool isValid() const;
};

// The PNG file of the image; empty when the image is not valid.
std::vector<std::uint8_t> encodePng(const PixelImage& image);
// Writes the image as a PNG file, replacing one that is there; false when it could not be written whole.
bool writePngFile(const PixelImage& image, const std::filesystem::path& file);

}  // namespace engine
