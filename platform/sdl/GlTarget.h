#pragma once
// The off-screen framebuffer a frame is drawn into: colour and depth, multisampled where that is cheap,
// resolved into a plain colour buffer that is copied to the window and read back for screenshots.
// Without samples the frame is drawn straight into that plain buffer.
#include "platform/sdl/GlApi.h"

#include <cstdint>
#include <vector>

namespace engine {

// The formats of a frame's buffers.
constexpr GLenum kFrameColourFormat = GL_RGBA8;
constexpr GLenum kFrameDepthFormat = GL_DEPTH_COMPONENT24;

// A renderbuffer of `format` at this size with `samples` per pixel (0: none).
GLuint makeRenderbuffer(GLenum format, GLint samples, int width, int height);
// A framebuffer drawing into `colour` and, unless it is 0, `depth`; left bound.
GLuint makeFramebuffer(GLuint colour, GLuint depth);

class GlTarget {
  public:
    // `samples` per pixel (0: no multisampling), at most what the driver offers; a negative count
    // leaves it to the renderer: 4 on a graphics card, none on a software renderer, where 4 cost a third
    // to a half of every frame.
    explicit GlTarget(int samples);
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Binds the drawing buffer at this size (made again when the size changed).
    void begin(int width, int height);
    // Resolves the samples and copies the frame to the window's framebuffer.
    void finish();
    // The resolved frame as RGBA rows from the bottom.
    void read(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

  private:
    void create(int width, int height);
    void release();

    GLint samples_ = 0;
    int width_ = 0;
    int height_ = 0;
    GLuint drawFbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolved_ = 0;
};

}  // namespace engine
