#pragma once
// What the frames ask of the rasterizer, counted only while a benchmark asks for it: draw calls, the
// blended ones, full-screen passes (clears and copies of the whole frame), and the screen pixels the
// draws cover, each draw by its screen-space bounding rectangle clipped to the viewport (an upper
// bound of the pixels it shades; overlapping draws count each time).
#include "platform/base/Math.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct GlDrawStats {
    bool counting = false;
    std::uint64_t drawCalls = 0;
    std::uint64_t blendedDrawCalls = 0;
    std::uint64_t fullScreenPasses = 0;
    double coveredPixels = 0.0;

    // Zeroes the counts, keeping `counting`.
    void reset();
    // One draw of geometry whose corners are `points`, placed on the screen by `mvp`.
    void countDraw(const glm::mat4& mvp, const Vec3* points, std::size_t count);
    void countFullScreenPass();
};

// The counts of the renderer on this thread (the one with the GL context).
GlDrawStats& glDrawStats();

}  // namespace engine
