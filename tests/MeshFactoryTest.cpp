// The meshes built in code are lit from outside: every face's normal points out of the shape, for the
// boxes, the discs standing on y (scenery, stages, coins) and the tubes lying along z (barrels).
#include "platform/render/Mesh.h"
#include "scenes/MeshFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The number of vertices whose normal points back into the shape (towards its centre at the origin).
int inwardNormals(const engine::Mesh& mesh) {
    int inward = 0;
    for (std::size_t i = 0; i < mesh.positions().size(); ++i) {
        if (glm::dot(mesh.normals()[i], mesh.positions()[i]) < 0.0f) ++inward;
    }
    return inward;
}

}  // namespace

TEST(MeshFactory, EveryFaceOfTheBuiltShapesFacesOutwards) {
    struct Case {
        std::string shape;
        std::shared_ptr<engine::Mesh> mesh;
    };
    const Case cases[] = {
        {"box", meshes::box({1.0f, 0.5f, 2.0f})},
        {"disc", meshes::cylinder(0.8f, 0.3f, 18)},
        {"column", meshes::cylinder(0.2f, 1.5f, 8)},
        {"tube", meshes::tube(0.1f, 0.6f, 10)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh->positions().empty()) << c.shape;
        EXPECT_EQ(inwardNormals(*c.mesh), 0) << c.shape;
    }
}
