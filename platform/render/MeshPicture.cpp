/*
 * Rasterizes a mesh on the CPU into an RGBA texture. renderMeshPicture() rotates the positions,
 * scales their x-y extent to a square grid finer than the picture, and hands each triangle to the
 * Rasterizer. The Rasterizer keeps the nearest shaded colour at each grid point, and resolve()
 * then averages blocks of grid points into pixels. All triangles must be drawn before resolve(),
 * which only reads the grid.
 */
#include "platform/render/MeshPicture.h"

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

// A 128-pixel picture is drawn on a 384 × 384 grid, so time and memory grow with the square of
// this value.
constexpr int kSamples = 3;  // subsamples per pixel along each axis
// The renderer's lit look, seen from the front: the light comes from above, a little from the left
// and from the viewer's side.
const Vec3 kLight = glm::normalize(Vec3{-0.35f, 0.8f, -0.6f});
const Vec3 kTowardsViewer{0.0f, 0.0f, -1.0f};
constexpr float kAmbient = 0.48f;
constexpr float kDiffuse = 0.6f;
constexpr float kShine = 0.18f;

// Infinite depth marks a subsample that no triangle has reached: any finite depth beats it, and
// resolve() skips those that still hold it.
struct Sample {
    float depth = std::numeric_limits<float>::infinity();
    Vec3 color{0.0f};
};

struct Projected {
    Vec2 point;  // subsample units, y down
    float depth;
    Vec3 normal;
    Color color;
};

Vec3 shade(const Projected& a, const Projected& b, const Projected& c, Vec3 weights, Color tint) {
    // The tiny z term keeps normalize() from dividing by zero when the weighted normals cancel out
    // exactly.
    const Vec3 n = glm::normalize(a.normal * weights.x + b.normal * weights.y + c.normal * weights.z +
                                  Vec3{0.0f, 0.0f, 1e-6f});
    const Vec3 base = Vec3{a.color.r, a.color.g, a.color.b} * weights.x +
                      Vec3{b.color.r, b.color.g, b.color.b} * weights.y +
                      Vec3{c.color.r, c.color.g, c.color.b} * weights.z;
    const float diffuse = std::max(glm::dot(n, kLight), 0.0f);
    // Blinn-Phong highlight: the normal is compared with the direction halfway between light and
    // viewer. The power of 40 keeps it narrow: a cosine of 0.9 gives only about 0.015.
    const float shine = std::pow(std::max(glm::dot(n, glm::normalize(kLight + kTowardsViewer)), 0.0f), 40.0f);
    const Vec3 lit =
        base * Vec3{tint.r, tint.g, tint.b} * (kAmbient + kDiffuse * diffuse) + Vec3{shine * kShine};
    // A white surface facing the light reaches 0.48 + 0.6 = 1.08 even before the shine, and
    // anything above 1 would overflow the byte in resolve().
    return glm::min(lit, Vec3{1.0f});
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies.
float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

class Rasterizer {
  public:
    explicit Rasterizer(int side) : side_(side), samples_(static_cast<std::size_t>(side) * side) {}

    void triangle(const Projected& a, const Projected& b, const Projected& c, Color tint) {
        const float area = edge(a.point, b.point, c.point);
        // A triangle seen edge-on has no area to divide by below.
        if (std::abs(area) < 1e-8f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.point.x, b.point.x, c.point.x}))));
        const int x1 =
            std::min(side_ - 1, static_cast<int>(std::ceil(std::max({a.point.x, b.point.x, c.point.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.point.y, b.point.y, c.point.y}))));
        const int y1 =
            std::min(side_ - 1, static_cast<int>(std::ceil(std::max({a.point.y, b.point.y, c.point.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Each weight is the share of the area opposite its corner, and the three add up
                // to 1. Dividing by the signed area makes them positive inside for either winding,
                // so both faces are drawn: edges -2, -2, -4 over area -8 give 0.25, 0.25, 0.5.
                const Vec3 w =
                    Vec3{edge(b.point, c.point, p), edge(c.point, a.point, p), edge(a.point, b.point, p)} /
                    area;
                // A weight of exactly 0 counts as inside, so triangles sharing an edge leave no
                // gap along it.
                if (w.x < 0.0f || w.y < 0.0f || w.z < 0.0f) continue;
                const float depth = a.depth * w.x + b.depth * w.y + c.depth * w.z;
                Sample& sample = samples_[static_cast<std::size_t>(y) * side_ + x];
                // Smaller depth is nearer; at equal depth the triangle drawn first stays.
                if (depth >= sample.depth) continue;
                sample.depth = depth;
                sample.color = shade(a, b, c, w, tint);
            }
        }
    }

    // Averages each pixel's subsamples; the covered share becomes the alpha.
    std::vector<std::uint8_t> resolve(int size) const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                Vec3 sum{0.0f};
                int covered = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const Sample& s = samples_[static_cast<std::size_t>(y * kSamples + sy) * side_ +
                                                   static_cast<std::size_t>(x * kSamples + sx)];
                        if (!std::isfinite(s.depth)) continue;
                        sum += s.color;
                        ++covered;
                    }
                }
                if (covered == 0) continue;
                // Dividing by the covered count, not by all nine, keeps edge colours from
                // darkening. Coverage goes into alpha alone: 3 of 9 subsamples give 3 * 255 / 9 =
                // 85.
                const Vec3 color = sum / static_cast<float>(covered);
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                p[0] = static_cast<std::uint8_t>(std::lround(color.r * 255.0f));
                p[1] = static_cast<std::uint8_t>(std::lround(color.g * 255.0f));
                p[2] = static_cast<std::uint8_t>(std::lround(color.b * 255.0f));
                p[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
            }
        }
        return rgba;
    }

  private:
    int side_;
    std::vector<Sample> samples_;
};

}  // namespace

std::shared_ptr<Texture> renderMeshPicture(const Mesh& mesh, const MeshPictureView& view, std::string name) {
    const int size = std::max(1, view.size);
    const int side = size * kSamples;
    Rasterizer raster(side);
    if (mesh.isValid() && mesh.triangleCount() > 0) {
        std::vector<Vec3> turned;
        turned.reserve(mesh.vertexCount());
        for (const Vec3& p : mesh.positions()) turned.push_back(view.rotation * p);
        Vec3 low{std::numeric_limits<float>::max()};
        Vec3 high{std::numeric_limits<float>::lowest()};
        for (const Vec3& p : turned) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // The larger of width and height sets the scale, so proportions are kept; the floor avoids
        // a division by zero when all points coincide in x and y.
        const float extent = std::max({high.x - low.x, high.y - low.y, 1e-6f});
        // With size 128 and margin 0.06, the larger extent spans 384 * 0.88, about 338 subsamples.
        const float scale = static_cast<float>(side) * (1.0f - 2.0f * view.margin) / extent;
        const Vec2 centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
        auto project = [&](std::uint32_t i) {
            const Vec3& p = turned[i];
            const Vec3 normal =
                mesh.normals().empty() ? Vec3{0.0f, 0.0f, -1.0f} : view.rotation * mesh.normals()[i];
            const Color color = mesh.colors().empty() ? Color::white() : mesh.colors()[i];
            // Picture rows run from the top: y grows downwards.
            return Projected{{static_cast<float>(side) * 0.5f + (p.x - centre.x) * scale,
                              static_cast<float>(side) * 0.5f - (p.y - centre.y) * scale},
                             p.z,
                             normal,
                             color};
        };
        const std::vector<std::uint32_t>& indices = mesh.indices();
        // isValid() has already established that each index names a vertex, so project() reads the
        // arrays unchecked.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
            raster.triangle(project(indices[t]), project(indices[t + 1]), project(indices[t + 2]), view.tint);
    }
    return std::make_shared<Texture>(std::move(name), size, size, raster.resolve(size));
}

}  // namespace engine
