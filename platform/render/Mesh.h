#pragma once
// Triangle geometry built in code: positions, optional per-vertex normals, colours and texture
// coordinates, and triangle indices. The local bounds follow the positions.
#include "platform/base/Bounds.h"
#include "platform/base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mesh {
  public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    const std::vector<Vec3>& positions() const { return positions_; }
    void setPositions(std::vector<Vec3> positions);
    const std::vector<Vec3>& normals() const { return normals_; }
    void setNormals(std::vector<Vec3> normals);
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);
    const std::vector<Vec2>& uvs() const { return uvs_; }
    void setUvs(std::vector<Vec2> uvs);
    // Three indices per triangle, into the vertex arrays.
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void setIndices(std::vector<std::uint32_t> indices);

    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // Whole triangles, every index names a vertex, and each optional array is empty or has one entry
    // per vertex. Renderers draw nothing of a mesh that is not valid.
    bool isValid() const;
    // Grows with every change, so that a renderer's copy on the graphics card knows when to upload again.
    std::uint64_t version() const { return version_; }

  private:
    template <class T>
    bool fitsVertices(const std::vector<T>& values) const {
        return values.empty() || values.size() == positions_.size();
    }

    std::string name_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
