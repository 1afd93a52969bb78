#pragma once
// An axis-aligned rectangle given by its lower-left corner and its size: screen pixels (origin at the
// bottom left, as pointer positions) or a UI element's own units.
#include "platform/base/Math.h"

namespace engine {

struct Rect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    static Rect fromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so a point on the border of two touching rectangles hits both.
    bool contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    // Whether `other` lies wholly inside, allowing `slack` on every side.
    bool containsRect(const Rect& other, float slack = 0.0f) const {
        return other.x >= x - slack && other.y >= y - slack && other.x + other.width <= x + width + slack &&
               other.y + other.height <= y + height + slack;
    }
    // The part both share; empty (zero size) when they do not meet.
    Rect intersection(const Rect& other) const {
        const Vec2 low = glm::max(min(), other.min());
        const Vec2 high = glm::max(glm::min(max(), other.max()), low);
        return fromMinMax(low, high);
    }
    // Whether the two share more than an edge.
    bool overlaps(const Rect& other) const { return !intersection(other).isEmpty(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
