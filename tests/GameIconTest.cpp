// The game's icon: a rounded tile at every size, holding the rings' and the gun's colours.
#include "scenes/GameIcon.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Rgba = std::array<int, 4>;

// Pixels lie row by row at four values each, so in an image 16 wide (0, 15) starts at index 15 *
// 16 * 4 = 960. Nothing here checks bounds or channels; callers pass a valid four-channel image
// and a point inside it.
Rgba pixelAt(const engine::PixelImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Pixels whose colour clearly leans the way `leans` says, however the lighting shades them.
template <class Leans>
int countLeaning(const engine::PixelImage& image, Leans leans) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) count += leans(pixelAt(image, x, y)) ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(GameIcon, EverySizeIsARoundedOpaqueTileWithTransparentCorners) {
    for (int size : {16, 32, 64, 256}) {
        SCOPED_TRACE(size);
        const engine::PixelImage icon = scenes::drawGameIcon(size);
        // ASSERT rather than EXPECT: a failure leaves the test here, before pixelAt indexes into
        // an image that may have no pixels.
        ASSERT_TRUE(icon.isValid());
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        EXPECT_EQ(icon.channels, 4);
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(pixelAt(icon, x, y)[3], 0) << "corner " << x << "," << y;
        EXPECT_EQ(pixelAt(icon, size / 2, size / 2)[3], 255);
        EXPECT_EQ(pixelAt(icon, size / 2, 1)[3], 255) << "the tile reaches the edges between its corners";
    }
    EXPECT_EQ(scenes::drawGameIcon(4).width, 16) << "too small to draw: the smallest icon";
}

TEST(GameIcon, ShowsTheOrangeAndGreenRingsAndTheBlueGunOnTheNightTile) {
    const engine::PixelImage icon = scenes::drawGameIcon(128);
    // The margins compare channels within one pixel, so a shaded colour still counts: (200, 120,
    // 40) and (150, 90, 30) are both orange, while a grey never is.
    const int orange = countLeaning(icon, [](Rgba p) { return p[0] > p[1] + 40 && p[1] > p[2] + 30; });
    const int green = countLeaning(icon, [](Rgba p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; });
    const int blue = countLeaning(icon, [](Rgba p) { return p[2] > p[0] + 80 && p[1] > p[0] + 60; });
    // The alpha test keeps the transparent corners out of the count, however dark their stored
    // colour.
    const int tile = countLeaning(icon, [](Rgba p) { return p[3] == 255 && p[0] < 40 && p[2] < 70; });
    const int area = 128 * 128;
    // With an area of 16384 the floors are 327 pixels for each ring colour, 163 for blue and 4096
    // for bare tile.
    EXPECT_GT(orange, area / 50);
    EXPECT_GT(green, area / 50);
    EXPECT_GT(blue, area / 100);
    EXPECT_GT(tile, area / 4) << "the art sits on the tile, not over all of it";
}
