#include "platform/sdl/GlLayerCache.h"

#include "platform/sdl/GlDrawStats.h"

namespace engine {

namespace {

void copyFramebuffer(GLuint from, GLuint to, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glDrawStats().countFullScreenPass();
}

}  // namespace

GlLayerCache::~GlLayerCache() {
    release();
}

void GlLayerCache::release() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    fbo_ = colour_ = depth_ = 0;
    valid_ = false;
}

void GlLayerCache::create(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    // The formats of the frame's own buffers, so that copies are exact.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

bool GlLayerCache::holds(std::uint64_t key, int width, int height) const {
    return valid_ && key == key_ && width == width_ && height == height_;
}

void GlLayerCache::keep(GLuint from, std::uint64_t key, int width, int height) {
    if (width != width_ || height != height_ || !fbo_) create(width, height);
    copyFramebuffer(from, fbo_, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    key_ = key;
    valid_ = true;
}

void GlLayerCache::restore(GLuint to) const {
    copyFramebuffer(fbo_, to, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace engine
