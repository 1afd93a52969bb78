#pragma once
// Where a UI rectangle lies on the screen: its pivot's screen position, the screen pixels per local unit
// along each axis (the canvas scale times every local scale from the canvas down), and the rectangle
// itself in local units around the pivot. UI elements do not turn; their rotation is ignored.
#include "platform/base/Math.h"
#include "platform/base/Rect.h"

#include <algorithm>

namespace engine {

struct RectSpace {
    Vec2 origin{0.0f};  // screen pixels of the pivot
    Vec2 scale{1.0f};   // screen pixels per local unit
    Rect rect;          // local units, relative to the pivot

    // A whole screen of `screenPixels`, `scale` pixels per unit, pivot in its centre.
    static RectSpace screen(Vec2 screenPixels, float scale) {
        const Vec2 size = screenPixels / scale;
        return {screenPixels * 0.5f, Vec2{scale}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
    }

    Vec2 toScreen(Vec2 local) const { return origin + scale * local; }
    // Screen point to local units; only meaningful when isCollapsed() is false.
    Vec2 toLocal(Vec2 screenPoint) const { return (screenPoint - origin) / scale; }
    // A scale of 0 along an axis (an element scaled to nothing) maps everything onto one line or point.
    bool isCollapsed() const { return std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f; }
    Rect screenRect() const {
        const Vec2 a = toScreen(rect.min());
        const Vec2 b = toScreen(rect.max());
        return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
    }
};

}  // namespace engine
