#pragma once
// A copy of a drawn layer, colour and depth, kept between frames: the part of the world that did not
// change (the ground and the scenery while the camera stands still) is copied back instead of being
// shaded again. Only for single-sampled framebuffers, which can be copied into each other; the copy is
// laid out as the frame is, so that both copies are memory copies.
#include "platform/sdl/GlFramebuffer.h"

#include <cstdint>

namespace engine {

class GlLayerCache {
  public:
    // Whether the kept layer was drawn with this key (what it shows and from where) at this size.
    bool holds(std::uint64_t key, int width, int height) const;
    // Copies colour and depth of the bound framebuffer `from` into the cache under `key`.
    void keep(const GlFramebuffer& from, std::uint64_t key);
    // Copies the kept layer into the framebuffer `to` and binds it again.
    void restore(GLuint to) const;

  private:
    GlFramebuffer copy_;
    std::uint64_t key_ = 0;
    bool valid_ = false;
};

}  // namespace engine
