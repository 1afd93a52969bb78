/*
 * render() only notes the frame's background, size and engine; capture() later builds a picture
 * from those notes, reading the interface at that moment.
 */
#include "platform/headless/HeadlessRenderer.h"

#include "platform/base/PixelImage.h"
#include "platform/core/Engine.h"
#include "platform/headless/FlatUiPainter.h"
#include "platform/render/Camera.h"

namespace engine {

void HeadlessRenderer::render(Engine& engine) {
    const Camera* camera = Camera::main(engine);
    lastBackground_ = camera ? camera->backgroundColor() : Color::black();
    lastWidth_ = engine.display().width;
    lastHeight_ = engine.display().height;
    // Held without ownership: the engine must still exist when capture() is called.
    engine_ = &engine;
    ++framesRendered_;
}

bool HeadlessRenderer::capture(PixelImage& out) {
    // Before the first frame there is no size to paint, so the picture is left untouched.
    if (framesRendered_ == 0) return false;
    out.fill(lastWidth_, lastHeight_, lastBackground_);
    if (engine_) FlatUiPainter(out).walk(*engine_);
    ++captureCount_;
    return true;
}

const TextMetrics& HeadlessRenderer::textMetrics() const {
    return metrics_ ? *metrics_ : Renderer::textMetrics();
}

std::unique_ptr<Renderer> createHeadlessRenderer() {
    return std::make_unique<HeadlessRenderer>();
}

}  // namespace engine
