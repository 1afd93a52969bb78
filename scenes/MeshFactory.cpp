/*
 * Builds flat-shaded, vertex-coloured meshes out of quads. A shape function makes a MeshBuilder,
 * adds faces directly or through addBox and addCylinder, and ends with build, which moves the
 * collected lists into a new Mesh. The lists grow together: a quad adds four corners of its own
 * and six indices counted from the first of them. Corners must be given clockwise as seen from
 * outside, since the normals come from that order. Nothing is cached here, so each call makes a
 * new mesh.
 */
#include "scenes/MeshFactory.h"

#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace meshes {

using engine::Color;
using engine::Vec3;

namespace {

// Collects flat-shaded quads and triangles, then hands them to a Mesh.
class MeshBuilder {
  public:
    // Room for that many more quads at once, for a mesh whose size is known: grown quad by quad, its
    // lists would be up to twice as long as they need be, and for good, as the mesh keeps them.
    void reserveQuads(std::size_t count) {
        // A quad takes 4 corners and 6 indices, as it is drawn as two triangles. The 1,600 quads
        // of a 40 by 40 ground need 6,400 corners and 9,600 indices.
        const std::size_t corners = positions_.size() + 4 * count;
        positions_.reserve(corners);
        normals_.reserve(corners);
        colors_.reserve(corners);
        indices_.reserve(indices_.size() + 6 * count);
    }
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) { quad(a, b, c, d, {color, color, color, color}); }
    // Corner colours in the corners' order, for faces shaded across.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const std::array<Color, 4>& colors) {
        // One normal serves all four corners, taken from a, b and c alone, so those three must be
        // distinct and d should lie in their plane. Passing a again as d makes a triangle.
        const Vec3 normal = faceNormal(a, b, c);
        // Read before the pushes, while the size is still the index of this quad's first corner; a
        // second quad starts at 4 and gets 4, 5, 6, 4, 6, 7.
        const auto first = static_cast<std::uint32_t>(positions_.size());
        const Vec3 corners[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) push(corners[i], normal, colors[static_cast<std::size_t>(i)]);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + i);
    }
    std::shared_ptr<engine::Mesh> build(std::string name) {
        auto mesh = std::make_shared<engine::Mesh>(std::move(name));
        mesh->setPositions(std::move(positions_));
        mesh->setNormals(std::move(normals_));
        mesh->setColors(std::move(colors_));
        mesh->setIndices(std::move(indices_));
        return mesh;
    }

  private:
    // Corners run clockwise seen from outside (the left-handed habit), so (b - a) x (c - a) points out.
    static Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // A collapsed face has no direction; pointing it up avoids dividing by zero and the NaN
        // normal that would follow.
        return length > 1e-9f ? n / length : Vec3{0, 1, 0};
    }
    void push(Vec3 p, Vec3 n, Color c) {
        positions_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(c);
    }

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
};

void addBox(MeshBuilder& builder, Vec3 center, Vec3 size, Color color) {
    const Vec3 h = size * 0.5f;
    // Takes signs, not lengths: -1 or 1 on each axis picks a corner. A size of 2 by 4 by 6 gives
    // half sizes 1, 2 and 3, so p(-1, 1, 1) is the centre plus (-1, 2, 3).
    auto p = [&](float x, float y, float z) { return center + Vec3{x * h.x, y * h.y, z * h.z}; };
    builder.quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);      // top
    builder.quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);  // bottom
    builder.quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);      // front (+z)
    builder.quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);  // back
    builder.quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);      // right
    builder.quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);  // left
}

// A round prism around `axis` ('y' or 'z'), centred on `center`.
void addCylinder(MeshBuilder& builder, Vec3 center, float radius, float length, int segments, char axis,
                 Color color) {
    auto point = [&](float angle, float along) {
        const float a = std::cos(angle) * radius;
        const float b = std::sin(angle) * radius;
        return axis == 'y' ? center + Vec3{a, along, b} : center + Vec3{a, b, along};
    };
    const float half = length * 0.5f;
    const Vec3 top = axis == 'y' ? center + Vec3{0, half, 0} : center + Vec3{0, 0, half};
    const Vec3 bottom = axis == 'y' ? center - Vec3{0, half, 0} : center - Vec3{0, 0, half};
    // Around y the angle runs from x towards z, the other way round than from x towards y around z:
    // the faces are wound the other way, so that every normal points out of the prism.
    auto face = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        if (axis == 'y')
            builder.quad(d, c, b, a, color);
        else
            builder.quad(a, b, c, d, color);
    };
    // Each segment is one side face and one wedge of each end cap, so 12 segments make 36 quads in
    // steps of 30 degrees. The last a1 is a full turn and comes back to the first point.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        face(point(a0, -half), point(a1, -half), point(a1, half), point(a0, half));
        // The cap's centre stands first and last, so the wedge still starts with three distinct
        // corners when `face` reverses the order for 'y'. With an outer point doubled instead, one
        // of the two orders would yield no normal.
        face(top, point(a0, half), point(a1, half), top);
        face(bottom, point(a1, -half), point(a0, -half), bottom);
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> ringPiece(float radius, float arcDegrees, float thickness, float height) {
    MeshBuilder builder;
    // One step for every full 6 degrees, but at least two: an arc of 45 degrees gives 7 steps of
    // about 6.4 degrees, one of 10 degrees gives 2 of 5.
    const int steps = std::max(2, static_cast<int>(arcDegrees / 6.0f));
    const float inner = radius - thickness * 0.5f;
    const float outer = radius + thickness * 0.5f;
    const float halfArc = glm::radians(arcDegrees) * 0.5f;
    const float y = height * 0.5f;
    // phi is measured from +z towards +x about the ring's centre. Taking radius off z moves the
    // origin from that centre to the middle of the arc, so at(radius, 0, 0) is (0, 0, 0).
    auto at = [&](float rho, float phi, float height) {
        return Vec3{rho * std::sin(phi), height, rho * std::cos(phi) - radius};
    };
    // Shaded in the vertex colours so that a self-illuminated piece still reads as a solid block:
    // the top brightest at its outer rim, the walls darker, the inner wall darkest.
    auto grey = [](float v) { return Color{v, v, v, 1.0f}; };
    const Color rim = grey(1.0f), inside = grey(0.78f), outerWall = grey(0.72f), innerWall = grey(0.55f);
    for (int i = 0; i < steps; ++i) {
        // A step's p1 comes from the same formula as the next step's p0, so neighbouring faces
        // meet on the same edge and leave no crack.
        const float p0 = -halfArc + 2.0f * halfArc * static_cast<float>(i) / static_cast<float>(steps);
        const float p1 = -halfArc + 2.0f * halfArc * static_cast<float>(i + 1) / static_cast<float>(steps);
        builder.quad(at(inner, p0, y), at(outer, p0, y), at(outer, p1, y), at(inner, p1, y),
                     {inside, rim, rim, inside});
        builder.quad(at(outer, p0, -y), at(inner, p0, -y), at(inner, p1, -y), at(outer, p1, -y), innerWall);
        builder.quad(at(outer, p0, -y), at(outer, p1, -y), at(outer, p1, y), at(outer, p0, y), outerWall);
        builder.quad(at(inner, p1, -y), at(inner, p0, -y), at(inner, p0, y), at(inner, p1, y), innerWall);
    }
    // The loop leaves both ends of the arc open; this face and the next close them.
    builder.quad(at(inner, -halfArc, -y), at(outer, -halfArc, -y), at(outer, -halfArc, y),
                 at(inner, -halfArc, y), outerWall);
    builder.quad(at(outer, halfArc, -y), at(inner, halfArc, -y), at(inner, halfArc, y), at(outer, halfArc, y),
                 outerWall);
    return builder.build("RingPiece");
}

std::shared_ptr<engine::Mesh> box(Vec3 size, Color color) {
    MeshBuilder builder;
    addBox(builder, Vec3{0.0f}, size, color);
    return builder.build("Box");
}

std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments, Color color) {
    MeshBuilder builder;
    addCylinder(builder, Vec3{0.0f}, radius, height, segments, 'y', color);
    return builder.build("Cylinder");
}

std::shared_ptr<engine::Mesh> tube(float radius, float length, int segments, Color color) {
    MeshBuilder builder;
    addCylinder(builder, Vec3{0.0f}, radius, length, segments, 'z', color);
    return builder.build("Tube");
}

std::shared_ptr<engine::Mesh> ground(engine::Vec2 size, int cells, Color color, int cellsBeyond) {
    MeshBuilder builder;
    const int side = cells + 2 * cellsBeyond;
    builder.reserveQuads(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    // Cell size comes from `cells` alone, which must be above zero, so the extra cells add area
    // instead of shrinking the grid. With 14 cells over a width of 14, each is 1 wide, and 13 more
    // on each side widen the ground to 40.
    const float cellX = size.x / static_cast<float>(cells);
    const float cellZ = size.y / static_cast<float>(cells);
    for (int i = -cellsBeyond; i < cells + cellsBeyond; ++i) {
        for (int j = -cellsBeyond; j < cells + cellsBeyond; ++j) {
            const float x = -size.x * 0.5f + cellX * static_cast<float>(i);
            const float z = -size.y * 0.5f + cellZ * static_cast<float>(j);
            const float dx = (x + cellX * 0.5f) / (size.x * 0.5f);
            const float dz = (z + cellZ * 0.5f) / (size.y * 0.5f);
            // Falls from 1.12 in the middle to 0.74 at the edge of `size`, where the min holds it,
            // so cells further out don't go on darkening. Every other cell is 0.05 darker. Adding
            // 2 * cellsBeyond keeps the sum from going negative and, being even, leaves the
            // pattern as it is.
            const float light = 1.12f - 0.38f * std::min(1.0f, dx * dx + dz * dz) -
                                ((i + j + 2 * cellsBeyond) % 2 == 0 ? 0.0f : 0.05f);
            const Color tone{std::min(1.0f, color.r * light), std::min(1.0f, color.g * light),
                             std::min(1.0f, color.b * light), color.a};
            builder.quad({x, 0, z}, {x, 0, z + cellZ}, {x + cellX, 0, z + cellZ}, {x + cellX, 0, z}, tone);
        }
    }
    return builder.build("Ground");
}

namespace {

// The parts run into each other so that no gap shows: the body ends at z = 0.425 and the barrel
// already starts at 0.25.
void addPistol(MeshBuilder& builder, Color body, Color accent) {
    addBox(builder, {0, 0, 0.05f}, {0.3f, 0.28f, 0.75f}, body);
    addCylinder(builder, {0, 0.03f, 0.5f}, 0.07f, 0.5f, 12, 'z', accent);
    addBox(builder, {0, 0.17f, -0.05f}, {0.1f, 0.08f, 0.3f}, accent);
}

void addBlaster(MeshBuilder& builder, Color body, Color accent) {
    addBox(builder, {0, 0, -0.05f}, {0.42f, 0.3f, 0.7f}, body);
    addCylinder(builder, {0, 0.02f, 0.5f}, 0.09f, 0.75f, 12, 'z', accent);
    addBox(builder, {0, 0.2f, -0.1f}, {0.16f, 0.12f, 0.4f}, accent);
    addBox(builder, {0.24f, 0, 0.05f}, {0.08f, 0.2f, 0.5f}, accent);
    addBox(builder, {-0.24f, 0, 0.05f}, {0.08f, 0.2f, 0.5f}, accent);
}

void addCannon(MeshBuilder& builder, Color body, Color accent) {
    addCylinder(builder, {0, 0, -0.1f}, 0.3f, 0.5f, 16, 'z', body);
    addCylinder(builder, {0, 0, 0.55f}, 0.16f, 1.0f, 16, 'z', accent);
    addCylinder(builder, {0, 0, 1.0f}, 0.2f, 0.12f, 16, 'z', body);
    addBox(builder, {0, 0.22f, -0.15f}, {0.14f, 0.18f, 0.3f}, accent);
}

// A long, slim gun: stock, body, a scope on top and a thin barrel far forward.
void addRifle(MeshBuilder& builder, Color body, Color accent) {
    addBox(builder, {0, -0.03f, -0.42f}, {0.18f, 0.26f, 0.3f}, accent);
    addBox(builder, {0, 0, 0.05f}, {0.22f, 0.22f, 0.66f}, body);
    addCylinder(builder, {0, 0.2f, 0.02f}, 0.06f, 0.42f, 12, 'z', accent);
    addCylinder(builder, {0, 0.02f, 0.65f}, 0.05f, 0.6f, 10, 'z', accent);
}

// A round body with glowing rings, a bulb at the back and a short emitter.
void addRaygun(MeshBuilder& builder, Color body, Color accent) {
    addCylinder(builder, {0, 0, 0.05f}, 0.2f, 0.6f, 18, 'z', body);
    for (float z : {-0.12f, 0.08f, 0.28f}) addCylinder(builder, {0, 0, z}, 0.25f, 0.06f, 18, 'z', accent);
    addCylinder(builder, {0, 0, -0.33f}, 0.13f, 0.16f, 14, 'z', accent);
    addCylinder(builder, {0, 0, 0.5f}, 0.08f, 0.35f, 12, 'z', body);
    addCylinder(builder, {0, 0, 0.7f}, 0.13f, 0.06f, 14, 'z', accent);
}

using GunShape = void (*)(MeshBuilder&, Color, Color);

// Matches the exact name. isGunStyle and gun both ask here, so a new style needs only its shape
// and a line in this list; nullptr tells an unknown style from a pistol.
GunShape gunShape(const std::string& style) {
    if (style == "pistol") return addPistol;
    if (style == "blaster") return addBlaster;
    if (style == "cannon") return addCannon;
    if (style == "rifle") return addRifle;
    if (style == "raygun") return addRaygun;
    return nullptr;
}

}  // namespace

bool isGunStyle(const std::string& style) {
    return gunShape(style) != nullptr;
}

std::shared_ptr<engine::Mesh> gun(const std::string& style, Color body, Color accent) {
    MeshBuilder builder;
    const GunShape shape = gunShape(style);
    (shape ? shape : addPistol)(builder, body, accent);
    // The name keeps the style as it was given, even when the shape fell back to the pistol.
    return builder.build("Gun-" + style);
}

}  // namespace meshes
