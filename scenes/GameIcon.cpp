/*
 * Builds the icon in two stages. iconMesh merges the ring pieces and the gun into one coloured
 * mesh, which is drawn to a picture; drawGameIcon then blends that picture over a flat tile
 * colour, pixel by pixel, and cuts the rounded corners through the alpha channel. Transparency in
 * the drawn art therefore shows the tile, and only the tile's shape decides where the icon itself
 * is transparent.
 */
#include "scenes/GameIcon.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshPicture.h"
#include "platform/render/Texture.h"
#include "scenes/MeshFactory.h"
#include "scenes/Palette.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace scenes {

namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec3;

struct IconRing {
    float radius;
    int pieces;
    Color color;
};
// The home screen's inner rings, in its colours.
constexpr IconRing kRings[] = {{2.25f, 14, {1.0f, 0.6f, 0.12f, 1}}, {1.65f, 10, {0.3f, 0.8f, 0.45f, 1}}};
constexpr Color kGunBody{0.2f, 0.75f, 0.95f, 1};  // the Blaster's colours, bright against both rings
constexpr Color kGunAccent{0.95f, 0.95f, 1.0f, 1};
constexpr float kGunScale = 2.1f;
constexpr Vec3 kSeenFrom{-44.0f, 0.0f, 0.0f};  // the rings tilted towards the viewer, as from above
constexpr float kTileCorner = 0.22f;           // corner radius, a share of the size

// Appends `part`, placed by `place` and tinted by `tint`, to the icon's one mesh.
template <class Place>
void append(std::vector<Vec3>& positions, std::vector<Color>& colors, std::vector<std::uint32_t>& indices,
            const Mesh& part, Place place, Color tint) {
    // Indices of a part count from its own first vertex, so they are shifted by the number already
    // stored. If 24 vertices are present, the part's index 0 becomes 24. The base must be taken
    // before the loop adds more.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (std::size_t i = 0; i < part.vertexCount(); ++i) {
        positions.push_back(place(part.positions()[i]));
        // A mesh without vertex colours counts as white, so it takes on the plain tint.
        const Color c = part.colors().empty() ? Color::white() : part.colors()[i];
        colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f});
    }
    for (std::uint32_t index : part.indices()) indices.push_back(base + index);
}

Mesh iconMesh() {
    std::vector<Vec3> positions;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    for (const IconRing& ring : kRings) {
        const float arc = 360.0f / static_cast<float>(ring.pieces);
        // A piece fills 82% of its share of the circle and the rest is the gap: with 10 pieces
        // each share is 36 degrees, of which 29.5 are solid. One mesh serves the whole ring.
        const auto piece = meshes::ringPiece(ring.radius, arc * 0.82f, 0.3f, 0.4f);
        for (int i = 0; i < ring.pieces; ++i) {
            const float radians = glm::radians(arc * static_cast<float>(i));
            // Piece 0 lies on the +z axis and later ones move towards +x. Each is turned by the
            // same angle as its position, so that it follows the circle.
            const Vec3 centre{ring.radius * std::sin(radians), 0.0f, ring.radius * std::cos(radians)};
            const engine::Quat turn = engine::quatFromEuler({0.0f, arc * static_cast<float>(i), 0.0f});
            append(
                positions, colors, indices, *piece, [&](Vec3 p) { return centre + turn * p; }, ring.color);
        }
    }
    const auto gun = meshes::gun("blaster", kGunBody, kGunAccent);
    const engine::Quat barrelRight = engine::quatFromEuler({0.0f, 118.0f, 0.0f});
    // The gun is scaled before it is turned. The white tint leaves its body and accent colours
    // unchanged.
    append(
        positions, colors, indices, *gun, [&](Vec3 p) { return barrelRight * (p * kGunScale); },
        Color::white());
    Mesh mesh("Icon");
    mesh.setPositions(std::move(positions));
    mesh.setColors(std::move(colors));
    mesh.setIndices(std::move(indices));
    return mesh;
}

// How much of the pixel at (x, y) the rounded tile covers, 0 to 1 (one pixel of soft edge).
float tileCoverage(int x, int y, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float corner = static_cast<float>(size) * kTileCorner;
    // How far the pixel's centre lies beyond the straight part of the tile, or 0 within it. At
    // size 100 the straight part reaches 28 from the centre, so pixel 0 gives 49.5 - 28 = 21.5.
    const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - half) - (half - corner), 0.0f);
    const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - half) - (half - corner), 0.0f);
    // Distance from the corner circle's edge, with half a pixel added to soften it. At size 100
    // the middle of an edge gives 22 - 21.5 + 0.5 = 1, fully covered, while the corner pixel gives
    // about -7.9 and is clamped to 0.
    return std::clamp(corner - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

}  // namespace

engine::PixelImage drawGameIcon(int size) {
    size = std::max(size, 16);
    engine::MeshPictureView view;
    view.rotation = engine::quatFromEuler(kSeenFrom);
    view.size = size;
    view.margin = 0.09f;
    const auto picture = engine::renderMeshPicture(iconMesh(), view, "GameIcon");

    engine::PixelImage icon;
    icon.width = icon.height = size;
    icon.channels = 4;
    icon.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const Color tile = palette::kBackdrop;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + x) * 4;
            const auto& art = picture->pixels();
            // If the drawing yields no pixels, alpha 0 leaves the plain tile instead of reading an
            // empty buffer.
            const float artAlpha = art.empty() ? 0.0f : static_cast<float>(art[at + 3]) / 255.0f;
            const float tileColor[3] = {tile.r, tile.g, tile.b};
            for (int c = 0; c < 3; ++c) {
                const float drawn = art.empty() ? 0.0f : static_cast<float>(art[at + c]) / 255.0f;
                const float mixed = drawn * artAlpha + tileColor[c] * (1.0f - artAlpha);
                icon.pixels[at + c] = static_cast<std::uint8_t>(std::lround(mixed * 255.0f));
            }
            // Alpha comes from the tile alone, so art reaching past a rounded corner is cut off
            // with it.
            icon.pixels[at + 3] = static_cast<std::uint8_t>(std::lround(tileCoverage(x, y, size) * 255.0f));
        }
    }
    return icon;
}

}  // namespace scenes
