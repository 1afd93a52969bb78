#pragma once
// A framebuffer and the buffers it draws into, colour and (if asked) depth, at one size. Single-sampled
// ones can be laid out as the window's own buffer, rows from the top and bytes in blue-green-red order:
// Mesa copies one framebuffer into another with a plain memory copy only when both lie alike in memory,
// and draws any other copy with a shader over every pixel, which on its software rasterizer costs at
// 1080×1920 as much as the rest of a level's frame.
#include "platform/sdl/GlApi.h"

namespace engine {

enum class FrameLayout { Plain, AsWindow };

// AsWindow where the current context can lay a framebuffer out so (Mesa's GL_MESA_framebuffer_flip_y
// and BGRA textures), Plain elsewhere.
FrameLayout windowLayoutOffered();

// The formats of a frame's buffers.
constexpr GLenum kFrameColourFormat = GL_RGBA8;
constexpr GLenum kFrameDepthFormat = GL_DEPTH_COMPONENT24;

class GlFramebuffer {
  public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Makes the buffers at this size with `samples` per pixel (0: none; multisampled ones are always
    // plain), with a depth buffer or without, and leaves the framebuffer bound.
    void create(int width, int height, GLint samples, bool withDepth, FrameLayout layout);
    void release();
    GLuint name() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    FrameLayout layout() const { return colourIsTexture_ ? FrameLayout::AsWindow : FrameLayout::Plain; }

  private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    bool colourIsTexture_ = false;
    int width_ = 0;
    int height_ = 0;
};

// Copies the whole of `from` into `to` (the buffers in `mask`), counted as a full-screen pass.
void copyFramebuffer(const GlFramebuffer& from, GLuint to, GLbitfield mask);

}  // namespace engine
