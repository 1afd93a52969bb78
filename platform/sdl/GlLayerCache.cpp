#include "platform/sdl/GlLayerCache.h"

#include "platform/sdl/GlDrawStats.h"
#include "platform/sdl/GlTarget.h"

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
    // The formats of the frame's own buffers, so that copies are exact (and plain memory copies).
    colour_ = makeRenderbuffer(kFrameColourFormat, 0, width, height);
    depth_ = makeRenderbuffer(kFrameDepthFormat, 0, width, height);
    fbo_ = makeFramebuffer(colour_, depth_);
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
