/*
 * Paints each environment's picture pixel by pixel into an RGBA buffer and wraps it in a texture
 * and a sprite. A request picks the environment's four colours, paint() blends sky, ground and
 * shapes from them, and the finished sprite stays in a static array that later requests share.
 */
#include "scenes/BackgroundPictures.h"

#include "platform/base/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace scenes {

namespace {

using engine::Color;
using Tarnwick::EnvironmentType;

constexpr int kWidth = 128;
constexpr int kHeight = 228;
// 128 / 16 = 8 units wide and 228 / 16 = 14.25 units high; changing either size or this scale
// changes how much of the view is covered.
constexpr float kPixelsPerUnit = 16.0f;  // 8 x 14.25 units

struct PictureStyle {
    Color sky;
    Color horizon;
    Color ground;
    Color shape;
};

PictureStyle styleOf(EnvironmentType environment) {
    switch (environment) {
        case EnvironmentType::DESERT:
            return {{0.98f, 0.8f, 0.5f, 1},
                    {1.0f, 0.9f, 0.65f, 1},
                    {0.9f, 0.7f, 0.42f, 1},
                    {0.8f, 0.58f, 0.32f, 1}};
        case EnvironmentType::CELEMENTRY:
            return {{0.16f, 0.15f, 0.3f, 1},
                    {0.38f, 0.32f, 0.5f, 1},
                    {0.22f, 0.22f, 0.28f, 1},
                    {0.5f, 0.52f, 0.6f, 1}};
        case EnvironmentType::SNOWY:
            return {{0.6f, 0.78f, 0.95f, 1},
                    {0.88f, 0.94f, 1.0f, 1},
                    {0.95f, 0.97f, 1.0f, 1},
                    {0.78f, 0.86f, 0.95f, 1}};
        case EnvironmentType::SPRING:
            return {{0.55f, 0.82f, 1.0f, 1},
                    {0.85f, 0.95f, 0.9f, 1},
                    {0.55f, 0.85f, 0.45f, 1},
                    {1.0f, 0.6f, 0.8f, 1}};
        // An unlisted value gets the forest's colours, so a style always comes back.
        case EnvironmentType::FOREST:
        default:
            return {{0.45f, 0.75f, 0.95f, 1},
                    {0.75f, 0.9f, 0.85f, 1},
                    {0.3f, 0.6f, 0.3f, 1},
                    {0.15f, 0.42f, 0.2f, 1}};
    }
}

// Soft round shapes along the horizon line.
float shapeCover(int x, int y, int horizon) {
    float cover = 0.0f;
    for (int i = 0; i < 6; ++i) {
        // With the horizon at row 91 the six centres lie at x = 10, 32, 54, 76, 98, 120 and on
        // rows 85, 80, 75, repeating; the radii are 11, 20, 17, 14, 11, 20. The modulo steps make
        // the row look uneven yet identical on every run.
        const float cx = 10.0f + 22.0f * static_cast<float>(i);
        const float cy = static_cast<float>(horizon) - 6.0f - 5.0f * static_cast<float>(i % 3);
        const float radius = 11.0f + 3.0f * static_cast<float>((i * 7) % 4);
        const float dx = static_cast<float>(x) - cx;
        const float dy = static_cast<float>(y) - cy;
        // Outside the shape's square it covers nothing: most pixels need no distance at all.
        if (std::abs(dx) >= radius || std::abs(dy) >= radius) continue;
        const float d = std::hypot(dx, dy);
        // The edge fades over two pixels: one pixel inside the radius gives 0.5. Taking the
        // largest cover rather than the sum keeps overlapping shapes within 0 to 1.
        cover = std::max(cover, engine::clamp01((radius - d) / 2.0f));
    }
    return cover;
}

std::vector<std::uint8_t> paint(const PictureStyle& style) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight * 4));
    // Integer arithmetic: 228 * 2 / 5 = 91, so rows 0 to 90 are sky and the rest ground.
    const int horizon = kHeight * 2 / 5;  // rows from the top
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Color c = y < horizon ? engine::lerp(style.sky, style.horizon, static_cast<float>(y) / horizon)
                                  : style.ground;
            if (y >= horizon) {
                // A faint checkerboard of 16-pixel squares: at (0, 100) the sum 0 + 6 is even and
                // gives 0.85, at (20, 100) 1 + 6 is odd and gives 1.0.
                const float shade = 0.85f + 0.15f * static_cast<float>(((x / 16) + (y / 16)) % 2);
                c = {c.r * shade, c.g * shade, c.b * shade, 1.0f};
            }
            // Blended after both sky and ground, because the lower shapes reach a few rows below
            // the horizon.
            c = engine::lerp(c, style.shape, shapeCover(x, y, horizon));
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
            // Clamped first, since converting an out-of-range float to a byte is undefined; the
            // fraction is cut off, so 0.5 is stored as 127.
            p[0] = static_cast<std::uint8_t>(engine::clamp01(c.r) * 255.0f);
            p[1] = static_cast<std::uint8_t>(engine::clamp01(c.g) * 255.0f);
            p[2] = static_cast<std::uint8_t>(engine::clamp01(c.b) * 255.0f);
            p[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

std::shared_ptr<engine::Sprite> backgroundPicture(EnvironmentType environment) {
    static std::array<std::shared_ptr<engine::Sprite>, 5> pictures;  // painted once per run
    const auto index = static_cast<std::size_t>(environment);
    // The enum's value is the array index; a negative one becomes a huge size_t and is refused
    // here as well.
    if (index >= pictures.size()) return nullptr;
    if (!pictures[index]) {
        const std::string name = "Background-" + std::string(Tarnwick::EnvironmentTypeName(environment));
        auto texture = std::make_shared<engine::Texture>(name, kWidth, kHeight, paint(styleOf(environment)));
        pictures[index] = std::make_shared<engine::Sprite>(name, texture, kPixelsPerUnit);
    }
    return pictures[index];
}

}  // namespace scenes
