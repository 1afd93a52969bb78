/*
 * Builds boxes around points or around a transformed box, and tests points against a box, faces
 * included.
 */
#include "platform/base/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::enclosing(const std::vector<Vec3>& points) {
    if (points.empty()) return {};
    // Starting from a point, not from zero, keeps the origin out of the box.
    Vec3 low = points.front();
    Vec3 high = points.front();
    for (const Vec3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return fromMinMax(low, high);
}

bool Bounds::contains(Vec3 point) const {
    const Vec3 low = min();
    const Vec3 high = max();
    return glm::all(glm::greaterThanEqual(point, low)) && glm::all(glm::lessThanEqual(point, high));
}

Bounds Bounds::transformed(const glm::mat4& matrix) const {
    // Each world half-extent is the sum of the local half-extents projected onto that world axis.
    const Vec3 half = extents();
    Vec3 worldHalf{0.0f};
    for (int world = 0; world < 3; ++world) {
        // glm indexes columns first. Half-extents (2, 1, 1) turned 90 degrees about z become (1,
        // 2, 1); without abs() a negative entry would shrink the box.
        for (int local = 0; local < 3; ++local)
            worldHalf[world] += std::abs(matrix[local][world]) * half[local];
    }
    const Vec3 worldCenter = Vec3(matrix * glm::vec4(center, 1.0f));
    return {worldCenter, worldHalf * 2.0f};
}

}  // namespace engine
