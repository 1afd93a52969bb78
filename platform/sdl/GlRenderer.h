#pragma once
// The window's renderer on OpenGL ES 3.0 (WebGL 2's feature set): the world through the main camera
// (lit meshes, self-illuminated ring pieces, unlit bullets, sprites, particle effects), then the UI
// canvases, then the simulated adverts. Each frame is drawn into an off-screen framebuffer
// (multisampled on a graphics card), resolved, shown, and kept for capture() (the screenshot of the
// finished frame); in the browser without multisampling, straight into the page's canvas, which keeps it.
#include "platform/core/Renderer.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/Toast.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GlFrame;

class GlRenderer final : public Renderer {
  public:
    // Shows a finished frame (the window's buffer swap).
    using Present = std::function<void()>;

    // Multisampling chosen by the renderer: 4 samples on a graphics card, none on a software renderer.
    static constexpr int kSamplesByRenderer = -1;

    // Needs the window's GL ES 3 context current. Null, with one line in `error`, when the shaders
    // cannot be built. `samples` per pixel: 0 for none, or kSamplesByRenderer.
    static std::unique_ptr<GlRenderer> create(Present present, std::string fontPath, std::string& error,
                                              int samples = kSamplesByRenderer);
    int samples() const;
    ~GlRenderer() override;

    void render(Engine& engine) override;
    bool capture(PixelImage& out) override;
    std::uint64_t framesRendered() const override { return framesRendered_; }
    // The labels' font.
    const TextMetrics& textMetrics() const override;

    // Where the adverts to draw come from (the app's running ad service).
    void setAdSource(AdOverlay::Source source) { overlay_.setSource(std::move(source)); }
    const AdOverlay& adOverlay() const { return overlay_; }
    // The toast to draw over everything while it shows (the desktop's share sheet).
    void setToast(std::shared_ptr<Toast> toast) { toast_ = std::move(toast); }

  private:
    GlRenderer(Present present, std::unique_ptr<GlFrame> frame);

    Present present_;
    std::unique_ptr<GlFrame> frame_;
    AdOverlay overlay_;
    std::shared_ptr<Toast> toast_;
    std::uint64_t framesRendered_ = 0;
};

}  // namespace engine
