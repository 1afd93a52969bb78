#pragma once
// A renderer that draws nothing: it counts frames and remembers what the last frame would have shown
// (the screen size and the main camera's background colour), so that the screenshot flow works
// without a window.
#include "platform/base/Math.h"
#include "platform/core/Renderer.h"

#include <cstdint>
#include <memory>

namespace engine {

class HeadlessRenderer final : public Renderer {
  public:
    void render(Engine& engine) override;
    // A picture of the last frame's size filled with its background colour.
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
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    std::unique_ptr<TextMetrics> metrics_;
};

std::unique_ptr<Renderer> createHeadlessRenderer();

}  // namespace engine
