#pragma once
// An axis-aligned box: a mesh's extent in its own space, or a renderer's extent in the world.
#include "platform/base/Math.h"

#include <vector>

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};  // full edge lengths

    static Bounds fromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }
    // The smallest box around the points; an empty list gives a box of size 0 at the origin.
    static Bounds enclosing(const std::vector<Vec3>& points);

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool contains(Vec3 point) const;
    // The smallest axis-aligned box around this box moved, turned and scaled by `matrix`.
    Bounds transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
