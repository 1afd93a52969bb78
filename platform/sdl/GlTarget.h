#pragma once
// The off-screen framebuffer a frame is drawn into: colour and depth, multisampled where that is cheap,
// resolved into a plain colour buffer that is copied to the window and read back for screenshots.
// Without samples the frame is drawn straight into that plain buffer, laid out as the window's where the
// driver allows (GlFramebuffer.h), so that the copy to the window is a memory copy; in the browser it
// is drawn straight into the page's canvas, with nothing to copy.
#include "platform/sdl/GlFramebuffer.h"

#include <cstdint>
#include <vector>

namespace engine {

class GlTarget {
  public:
    // `samples` per pixel (0: no multisampling), at most what the driver offers; a negative count
    // leaves it to the renderer: 4 on a graphics card, none on a software renderer, where 4 cost a third
    // to a half of every frame.
    explicit GlTarget(int samples);
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Binds the drawing buffer at this size (made again when the size changed).
    void begin(int width, int height);
    // Resolves the samples and copies the frame to the window's framebuffer.
    void finish();
    // The resolved frame as RGBA rows from the bottom.
    void read(std::vector<std::uint8_t>& rgba) const;
    // The off-screen framebuffer drawn into (when layersCopyable()), and how its buffers are laid out.
    const GlFramebuffer& drawn() const { return drawn_; }
    FrameLayout layout() const { return layout_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    // Whether a layer of the frame can be copied out of it and back by memory copies: only from a
    // single-sampled framebuffer of our own.
    bool layersCopyable() const { return samples_ == 0 && !intoWindow_; }

  private:
    void create(int width, int height);
    const GlFramebuffer& resolved() const { return samples_ == 0 ? drawn_ : resolved_; }

    GLint samples_ = 0;
    bool intoWindow_ = false;  // straight into the window's framebuffer
    int width_ = 0;
    int height_ = 0;
    FrameLayout layout_ = FrameLayout::Plain;
    GlFramebuffer drawn_;
    GlFramebuffer resolved_;  // made only with samples
};

}  // namespace engine
