#pragma once
// Draws textured, tinted triangles from the CPU in one call each: UI rectangles, text, sprites and
// particles. A rectangle may be drawn with rounded corners (clipped in the fragment shader against a
// rounded box in framebuffer pixels), which also turns square images into discs.
#include "platform/base/Math.h"
#include "platform/base/Rect.h"
#include "platform/sdl/GlProgram.h"

#include <vector>

namespace engine {

struct QuadVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// The rounded box in framebuffer pixels a drawing is clipped to; radius < 0: no clipping.
struct RoundClip {
    Rect box;
    float radius = -1.0f;
};

class GlQuads {
  public:
    GlQuads() = default;
    ~GlQuads();
    GlQuads(const GlQuads&) = delete;
    GlQuads& operator=(const GlQuads&) = delete;

    bool build(std::string& error);
    void setTransform(const glm::mat4& mvp) { mvp_ = mvp; }
    // `texture` 0 draws with plain white.
    void draw(const std::vector<QuadVertex>& triangles, GLuint texture, RoundClip clip = {});
    GLuint whiteTexture() const { return white_; }

    // Two triangles of a rectangle in the x-y plane (z 0), uv (u0, v0) at its lower left.
    static void addRect(std::vector<QuadVertex>& out, Rect r, Color color, Vec2 uvMin = {0, 1},
                        Vec2 uvMax = {1, 0});
    static void addQuad(std::vector<QuadVertex>& out, const Vec3 corners[4], Color color);

  private:
    void countDraw(const std::vector<QuadVertex>& triangles);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint white_ = 0;
    glm::mat4 mvp_{1.0f};
    std::vector<Vec3> corners_;  // scratch of countDraw
};

}  // namespace engine
