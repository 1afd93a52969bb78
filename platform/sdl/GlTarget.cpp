#include "platform/sdl/GlTarget.h"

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

GlTarget::GlTarget(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLint wanted = samples >= 0 ? samples : (rendersInSoftware() ? 0 : kCardSamples);
    samples_ = std::clamp<GLint>(wanted, 0, most);
    layout_ = windowLayoutOffered();
}

void GlTarget::create(int width, int height) {
    drawn_.create(width, height, samples_, true, layout_);
    if (samples_ > 0) resolved_.create(width, height, 0, false, layout_);
}

void GlTarget::begin(int width, int height) {
    if (width != drawn_.width() || height != drawn_.height() || !drawn_.name()) create(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_.name());
    glViewport(0, 0, width, height);
}

void GlTarget::finish() {
    if (samples_ > 0) copyFramebuffer(drawn_, resolved_.name(), GL_COLOR_BUFFER_BIT);
    copyFramebuffer(resolved(), 0, GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTarget::read(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved().name());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine
