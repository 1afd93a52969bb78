// Pictures drawn from meshes in software: the mesh fills the picture within its margin, what it leaves
// empty is transparent, the nearer surface wins, the view's turn and tint apply, and a broken mesh
// gives a blank picture instead of garbage.
#include "platform/render/Mesh.h"
#include "platform/render/MeshPicture.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel at(const engine::Texture& picture, int x, int y) {
    const std::uint8_t* p = &picture.pixels()[(static_cast<std::size_t>(y) * picture.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A square of `half` × 2 facing the viewer (who looks along +z) at depth `z`.
void addSquare(std::vector<engine::Vec3>& positions, std::vector<engine::Color>& colors,
               std::vector<std::uint32_t>& indices, float half, float z, engine::Color color) {
    const auto first = static_cast<std::uint32_t>(positions.size());
    for (const engine::Vec3 corner : {engine::Vec3{-half, -half, z}, engine::Vec3{-half, half, z},
                                      engine::Vec3{half, half, z}, engine::Vec3{half, -half, z}})
        positions.push_back(corner);
    for (int i = 0; i < 4; ++i) colors.push_back(color);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
}

engine::Mesh squares(const std::vector<std::pair<float, engine::Color>>& layers, float half = 1.0f) {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> indices;
    for (const auto& [z, color] : layers) {
        addSquare(positions, colors, indices, half, z, color);
        half *= 0.5f;  // each further layer is smaller and sits in the middle
    }
    engine::Mesh mesh("Squares");
    mesh.setNormals(std::vector<engine::Vec3>(positions.size(), engine::Vec3{0.0f, 0.0f, -1.0f}));
    mesh.setPositions(std::move(positions));
    mesh.setColors(std::move(colors));
    mesh.setIndices(std::move(indices));
    return mesh;
}

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace

TEST(MeshPicture, TheMeshFillsThePictureWithinItsMarginAndTheRestIsTransparent) {
    engine::MeshPictureView view;
    view.size = 100;
    view.margin = 0.105f;  // the square's left edge runs through the middle of pixel column 10
    const auto picture = engine::renderMeshPicture(squares({{0.0f, kRed}}), view, "Red");
    ASSERT_EQ(picture->width(), 100);
    ASSERT_EQ(picture->height(), 100);
    const Pixel middle = at(*picture, 50, 50);
    EXPECT_EQ(middle.a, 255);
    EXPECT_GT(middle.r, 150) << "lit, not black";
    EXPECT_LT(middle.g + middle.b, 60);
    EXPECT_EQ(at(*picture, 11, 50).a, 255) << "just inside the margin";
    EXPECT_EQ(at(*picture, 8, 50).a, 0) << "inside the margin";
    EXPECT_EQ(at(*picture, 2, 2).a, 0);
    const Pixel edge = at(*picture, 10, 50);
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255) << "edges are smoothed";
}

TEST(MeshPicture, TheNearerSurfaceWinsWhateverTheOrderOfItsTriangles) {
    engine::MeshPictureView view;
    view.size = 64;
    // The blue square lies in front (nearer the viewer) but is listed second, then first.
    for (const auto& layers : {std::vector<std::pair<float, engine::Color>>{{0.0f, kRed}, {-1.0f, kBlue}},
                               std::vector<std::pair<float, engine::Color>>{{-1.0f, kBlue}, {0.0f, kRed}}}) {
        const auto picture = engine::renderMeshPicture(squares(layers), view, "Layers");
        const Pixel middle = at(*picture, 32, 32);
        EXPECT_EQ(middle.a, 255);
        EXPECT_GT(middle.b, 150) << "blue in front";
        EXPECT_LT(middle.r, 40);
    }
}

TEST(MeshPicture, TheViewsTurnAndTintApply) {
    engine::MeshPictureView view;
    view.size = 64;
    view.tint = {0.0f, 1.0f, 1.0f, 1.0f};  // takes the red away
    const auto tinted = engine::renderMeshPicture(squares({{0.0f, engine::Color::white()}}), view, "Tinted");
    const Pixel middle = at(*tinted, 32, 32);
    EXPECT_LT(middle.r, 40);
    EXPECT_GT(middle.g, 150);

    // Turned half round, the square shows its back: it still covers the middle, now unlit by the
    // light that falls on its front.
    view.tint = engine::Color::white();
    view.rotation = engine::quatFromEuler({0.0f, 180.0f, 0.0f});
    const auto back = engine::renderMeshPicture(squares({{0.0f, engine::Color::white()}}), view, "Back");
    const Pixel behind = at(*back, 32, 32);
    EXPECT_EQ(behind.a, 255);
    EXPECT_LT(behind.r, middle.g) << "only the ambient share lights the back";
}

TEST(MeshPicture, ABrokenOrEmptyMeshGivesATransparentPicture) {
    engine::Mesh broken("Broken");
    broken.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    broken.setIndices({0, 1, 7});  // names a vertex that is not there
    engine::Mesh empty("Empty");
    engine::MeshPictureView view;
    view.size = 16;
    for (const engine::Mesh* mesh : {&broken, &empty}) {
        const auto picture = engine::renderMeshPicture(*mesh, view, mesh->name());
        ASSERT_EQ(picture->width(), 16);
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += at(*picture, x, y).a > 0 ? 1 : 0;
        EXPECT_EQ(opaque, 0) << mesh->name();
    }
}

TEST(MeshPicture, TheSameMeshAndViewGiveTheSamePicture) {
    engine::MeshPictureView view;
    view.size = 48;
    view.rotation = engine::quatFromEuler({20.0f, 35.0f, 0.0f});
    const engine::Mesh mesh = squares({{0.0f, kRed}, {-0.5f, kBlue}});
    EXPECT_EQ(engine::renderMeshPicture(mesh, view, "A")->pixels(),
              engine::renderMeshPicture(mesh, view, "B")->pixels());
}
