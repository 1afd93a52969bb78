/*
 * Stores whole arrays and raises the version with each store. The setters check nothing, so the
 * arrays can arrive in any order; isValid() judges afterwards whether they agree.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::setPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    bounds_ = Bounds::enclosing(positions_);
    ++version_;
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::setUvs(std::vector<Vec2> uvs) {
    uvs_ = std::move(uvs);
    ++version_;
}

void Mesh::setIndices(std::vector<std::uint32_t> indices) {
    indices_ = std::move(indices);
    ++version_;
}

// The size checks come before the walk over the indices. With 4 positions, indices 0 to 3 pass and
// 4 fails.
bool Mesh::isValid() const {
    if (indices_.size() % 3 != 0) return false;
    if (!fitsVertices(normals_) || !fitsVertices(colors_) || !fitsVertices(uvs_)) return false;
    const std::size_t count = positions_.size();
    return std::all_of(indices_.begin(), indices_.end(),
                       [count](std::uint32_t index) { return index < count; });
}

}  // namespace engine
