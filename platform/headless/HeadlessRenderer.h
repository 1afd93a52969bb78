#pragma once
// A renderer that draws nothing while frames run: it counts them and remembers what the last one would
// have shown (the screen size and the main camera's background colour), so that the screenshot flow
// works without a window. A capture paints that background and, over it, the user interface as it
// stands, flat (FlatUiPainter.h): its blocks, clips and greyed controls as the window shows them.
#include "platform/base/Math.h"
#include "platform/core/Renderer.h"

#include <cstdint>
#include <memory>

namespace engine {

class HeadlessRenderer final : public Renderer {
  public:
    void render(Engine& engine) override;
    // A picture of the last frame's size: its background colour, and the user interface over it.
    bool capture(PixelImage& out) override;
    std::uint64_t framesRendered() const override { return framesRendered_; }
    // The estimate, unless the metrics of a font were handed in.
    const TextMetrics& textMetrics() const override;
    void setTextMetrics(std::unique_ptr<TextMetrics> metrics) { metrics_ = std::move(metrics); }

    std::uint64_t captureCount() const { return captureCount_; }
    // Black when the frame had no main camera.
    Color lastBackgroundColor() const { return lastBackground_; }

  private:
    std::uint64_t framesRendered_ = 0;
    std::uint64_t captureCount_ = 0;
    Color lastBackground_ = Color::black();
    Engine* engine_ = nullptr;  // the engine of the last frame, whose interface a capture paints
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    std::unique_ptr<TextMetrics> metrics_;
};

std::unique_ptr<Renderer> createHeadlessRenderer();

}  // namespace engine
