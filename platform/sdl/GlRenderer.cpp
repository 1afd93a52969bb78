/*
 * Takes each frame from the scene to the screen: the target is begun, the world or a black clear
 * goes in, the UI, the adverts and the toast are blended on top in that order, and the target is
 * finished before the frame is presented. GlFrame owns the drawing objects, and its two painters
 * share one GlQuads and one texture cache. capture() reads the last frame back from the same
 * target.
 */
#include "platform/sdl/GlRenderer.h"

#include "platform/base/PixelImage.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlCaches.h"
#include "platform/sdl/GlDrawStats.h"
#include "platform/sdl/GlQuads.h"
#include "platform/sdl/GlTarget.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/TtfFonts.h"
#include "platform/sdl/UiPainter.h"
#include "platform/sdl/WorldPainter.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Everything the renderer keeps on the graphics card, in the order it must be made and freed.
class GlFrame {
  public:
    // Members are built in the order they are declared, whatever this list says: text takes fonts,
    // and the painters take quads, the caches and text, so those must be declared before them.
    GlFrame(std::string fontPath, int samples)
        : target(samples),
          fonts(std::move(fontPath)),
          text(fonts),
          world(quads, meshes, textures),
          ui(quads, textures, text) {}

    GlTarget target;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlQuads quads;
    TtfFonts fonts;
    TextTextures text;
    WorldPainter world;
    UiPainter ui;
};

std::unique_ptr<GlRenderer> GlRenderer::create(Present present, std::string fontPath, std::string& error,
                                               int samples) {
    auto frame = std::make_unique<GlFrame>(std::move(fontPath), samples);
    if (!frame->quads.build(error) || !frame->world.build(error)) {
        error = "the renderer's shaders do not build: " + error;
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(present), std::move(frame)));
}

GlRenderer::GlRenderer(Present present, std::unique_ptr<GlFrame> frame)
    : present_(std::move(present)), frame_(std::move(frame)) {}

// Defined here, where GlFrame is complete, because unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

const TextMetrics& GlRenderer::textMetrics() const {
    return frame_->fonts;
}

int GlRenderer::samples() const {
    return frame_->target.samples();
}

void GlRenderer::render(Engine& engine) {
    const Display display = engine.display();
    // A display of zero size still gets a frame of one pixel.
    frame_->target.begin(std::max(1, display.width), std::max(1, display.height));
    if (const Camera* camera = Camera::main(engine)) {
        frame_->world.paint(engine, *camera, frame_->target);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawStats().countFullScreenPass();
    }

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque frame stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    frame_->quads.setTransform(glm::ortho(0.0f, static_cast<float>(frame_->target.width()), 0.0f,
                                          static_cast<float>(frame_->target.height()), -1.0f, 1.0f));
    frame_->ui.paint(engine);
    frame_->ui.paintOverlay(overlay_.layout(display));
    if (toast_) {
        // Unscaled time lets the toast run out even while game time is slowed or stopped.
        toast_->advance(engine.clock().unscaledDeltaTime());
        if (toast_->visible()) frame_->ui.paintToast(toast_->text(), display);
    }

    frame_->target.finish();
    frame_->text.endFrame();
    if (++framesRendered_ % 300 == 0) {
        frame_->meshes.sweep();
        frame_->textures.sweep();
    }
    if (present_) present_();
}

// Rows are turned over and alpha is dropped: at height 4, output row 0 comes from GL row 3. Before
// the first frame `out` is left untouched.
bool GlRenderer::capture(PixelImage& out) {
    if (framesRendered_ == 0) return false;
    std::vector<std::uint8_t> rgba;
    frame_->target.read(rgba);
    const int w = frame_->target.width();
    const int h = frame_->target.height();
    out.width = w;
    out.height = h;
    out.channels = 3;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from =
            &rgba[static_cast<std::size_t>((h - 1 - y) * w) * 4];  // GL rows run upwards
        std::uint8_t* to = &out.pixels[static_cast<std::size_t>(y * w) * 3];
        for (int x = 0; x < w; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return true;
}

}  // namespace engine
