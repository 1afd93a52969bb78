#include "platform/sdl/GlTarget.h"

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#include <webgl/webgl1_ext.h>
#endif

namespace engine {

namespace {

constexpr GLint kCardSamples = 4;

// The canvas of the browser's page has a depth buffer and keeps its picture until the next frame
// (SdlWindow asks for both), so a frame without samples is drawn straight into it: a copy of the whole
// frame costs a software rasterizer there (SwiftShader) 6 to 17 ms, more than the rest of the frame.
#ifdef __EMSCRIPTEN__
constexpr bool kWindowKeepsItsFrame = true;
#else
constexpr bool kWindowKeepsItsFrame = false;
#endif

// The name of the GL driver; a browser names only itself ("WebKit WebGL") unless the page asks for
// the driver's own name.
const char* rendererName() {
#ifdef __EMSCRIPTEN__
    if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                          "WEBGL_debug_renderer_info"))
        return reinterpret_cast<const char*>(glGetString(GL_UNMASKED_RENDERER_WEBGL));
#endif
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

// Mesa's and Google's software rasterizers name themselves so.
bool rendersInSoftware() {
    const char* name = rendererName();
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
    intoWindow_ = kWindowKeepsItsFrame && samples_ == 0;
}

void GlTarget::create(int width, int height) {
    drawn_.create(width, height, samples_, true, layout_);
    if (samples_ > 0) resolved_.create(width, height, 0, false, layout_);
}

void GlTarget::begin(int width, int height) {
    width_ = width;
    height_ = height;
    if (!intoWindow_ && (width != drawn_.width() || height != drawn_.height() || !drawn_.name()))
        create(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow_ ? 0 : drawn_.name());
    glViewport(0, 0, width, height);
}

void GlTarget::finish() {
    if (intoWindow_) return;
    if (samples_ > 0) copyFramebuffer(drawn_, resolved_.name(), GL_COLOR_BUFFER_BIT);
    copyFramebuffer(resolved(), 0, GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTarget::read(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoWindow_ ? 0 : resolved().name());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine
