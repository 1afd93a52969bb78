#include "platform/sdl/GlTarget.h"

#include "platform/sdl/GlDrawStats.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr GLint kCardSamples = 4;

// Mesa's and Google's software rasterizers name themselves so.
bool rendersInSoftware() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer"})
        if (std::strstr(name, software)) return true;
    return false;
}

}  // namespace

GLuint makeRenderbuffer(GLenum format, GLint samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return buffer;
}

GLuint makeFramebuffer(GLuint colour, GLuint depth) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return framebuffer;
}

GlTarget::GlTarget(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLint wanted = samples >= 0 ? samples : (rendersInSoftware() ? 0 : kCardSamples);
    samples_ = std::clamp<GLint>(wanted, 0, most);
}

GlTarget::~GlTarget() {
    release();
}

void GlTarget::release() {
    if (resolveFbo_ != drawFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &resolved_);
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolved_ = 0;
}

void GlTarget::create(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    colour_ = makeRenderbuffer(kFrameColourFormat, samples_, width, height);
    depth_ = makeRenderbuffer(kFrameDepthFormat, samples_, width, height);
    drawFbo_ = makeFramebuffer(colour_, depth_);
    if (samples_ == 0) {  // the drawn frame is the resolved one
        resolveFbo_ = drawFbo_;
        return;
    }
    resolved_ = makeRenderbuffer(kFrameColourFormat, 0, width, height);
    resolveFbo_ = makeFramebuffer(resolved_, 0);
}

void GlTarget::begin(int width, int height) {
    if (width != width_ || height != height_ || !drawFbo_) create(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

void GlTarget::finish() {
    if (resolveFbo_ != drawFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glDrawStats().countFullScreenPass();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDrawStats().countFullScreenPass();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTarget::read(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine
