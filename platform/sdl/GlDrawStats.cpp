/*
 * Estimates how much rasterizing the frames cause. Draw code reports its corner points, copies of
 * whole frames report themselves as passes, and the figures add up in one shared object until
 * reset. While counting is off, reports change nothing.
 */
#include "platform/sdl/GlDrawStats.h"

#include "platform/sdl/GlApi.h"

#include <limits>

namespace engine {

void GlDrawStats::reset() {
    drawCalls = blendedDrawCalls = fullScreenPasses = 0;
    coveredPixels = 0.0;
}

void GlDrawStats::countDraw(const glm::mat4& mvp, const Vec3* points, std::size_t count) {
    if (!counting || count == 0) return;
    ++drawCalls;
    // The blend state is read from GL, so a draw must be reported after its state is set.
    if (glIsEnabled(GL_BLEND)) ++blendedDrawCalls;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Normalised device coordinates of the rectangle; a point behind the eye spreads it over the screen.
    Vec2 low{std::numeric_limits<float>::max()}, high{-std::numeric_limits<float>::max()};
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 clip = mvp * glm::vec4(points[i], 1.0f);
        if (clip.w <= 1e-6f) {
            low = Vec2{-1.0f};
            high = Vec2{1.0f};
            break;
        }
        const Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Clipped to the -1..1 square and floored at zero, so a rectangle off the screen adds nothing.
    // On a viewport 800 pixels wide, x from -0.5 to 1.5 is cut to -0.5 to 1, which makes 600
    // pixels.
    const Vec2 size = glm::max(glm::min(high, Vec2{1.0f}) - glm::max(low, Vec2{-1.0f}), Vec2{0.0f});
    coveredPixels += static_cast<double>(size.x * 0.5f * static_cast<float>(viewport[2])) *
                     static_cast<double>(size.y * 0.5f * static_cast<float>(viewport[3]));
}

void GlDrawStats::countFullScreenPass() {
    if (counting) ++fullScreenPasses;
}

GlDrawStats& glDrawStats() {
    static GlDrawStats stats;  // the renderer draws on one thread only
    return stats;
}

}  // namespace engine
