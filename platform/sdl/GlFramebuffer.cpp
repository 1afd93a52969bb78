/*
 * Builds off-screen framebuffers and copies one into another. create() chooses the colour storage:
 * a blue-green-red texture with flipped rows for a single-sampled AsWindow layout, otherwise a
 * renderbuffer. That choice is remembered, so release() frees the right kind and layout() reports
 * what was really made. All of it needs the GL context current, destruction included.
 */
#include "platform/sdl/GlFramebuffer.h"

#include "platform/sdl/GlDrawStats.h"

#include <cstring>

namespace engine {

namespace {

GLuint makeRenderbuffer(GLenum format, GLint samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return buffer;
}

// The whole name is compared, so an extension whose name merely starts the same does not count.
bool offers(const char* extension) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, extension) == 0) return true;
    }
    return false;
}

#ifndef __EMSCRIPTEN__
// A texture in blue-green-red-alpha order, the window's; ES takes the unsized format for it.
GLuint makeWindowOrderTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
#endif

}  // namespace

FrameLayout windowLayoutOffered() {
#ifdef __EMSCRIPTEN__
    return FrameLayout::Plain;  // a browser lays out its canvas as it likes
#else
    return offers("GL_MESA_framebuffer_flip_y") && offers("GL_EXT_texture_format_BGRA8888")
               ? FrameLayout::AsWindow
               : FrameLayout::Plain;
#endif
}

GlFramebuffer::~GlFramebuffer() {
    release();
}

void GlFramebuffer::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    // Textures and renderbuffers are named separately in GL, so the wrong call would leak this one
    // and might free another object. Names of 0 are ignored, which lets release() run on an empty
    // or already released object.
    if (colourIsTexture_)
        glDeleteTextures(1, &colour_);
    else
        glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    colourIsTexture_ = false;
    width_ = height_ = 0;
}

void GlFramebuffer::create(int width, int height, GLint samples, bool withDepth, FrameLayout layout) {
    release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
#ifndef __EMSCRIPTEN__
    colourIsTexture_ = layout == FrameLayout::AsWindow && samples == 0;
    if (colourIsTexture_) {
        colour_ = makeWindowOrderTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        // Turns the rows over in memory while GL coordinates stay as they are: at height 4, GL row
        // 0 lies in memory row 3.
        glFramebufferParameteriMESA(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    }
#else
    (void)layout;
#endif
    if (!colourIsTexture_) {
        colour_ = makeRenderbuffer(kFrameColourFormat, samples, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    }
    if (withDepth) {
        // Takes the colour buffer's sample count, since a framebuffer whose attachments differ in
        // it is incomplete and cannot be drawn into.
        depth_ = makeRenderbuffer(kFrameDepthFormat, samples, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
}

// Leaves the two framebuffers bound separately for reading and drawing, so the caller must bind
// what it draws into next. Depth can be copied only with GL_NEAREST, and a multisampled source
// resolves only between equal rectangles.
void copyFramebuffer(const GlFramebuffer& from, GLuint to, GLbitfield mask) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, from.width(), from.height(), 0, 0, from.width(), from.height(), mask, GL_NEAREST);
    glDrawStats().countFullScreenPass();
}

}  // namespace engine
