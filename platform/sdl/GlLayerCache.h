#pragma once
// A copy of a drawn layer, colour and depth, kept between frames: the part of the world that did not
// change (the ground and the scenery while the camera stands still) is copied back instead of being
// shaded again. Only for single-sampled framebuffers, which can be copied into each other.
#include "platform/sdl/GlApi.h"

#include <cstdint>

namespace engine {

class GlLayerCache {
  public:
    GlLayerCache() = default;
    ~GlLayerCache();
    GlLayerCache(const GlLayerCache&) = delete;
    GlLayerCache& operator=(const GlLayerCache&) = delete;

    // Whether the kept layer was drawn with this key (what it shows and from where) at this size.
    bool holds(std::uint64_t key, int width, int height) const;
    // Copies colour and depth of the bound framebuffer `from` into the cache under `key`.
    void keep(GLuint from, std::uint64_t key, int width, int height);
    // Copies the kept layer into the framebuffer `to` and binds it again.
    void restore(GLuint to) const;
    void forget() { valid_ = false; }

  private:
    void create(int width, int height);
    void release();

    GLuint fbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t key_ = 0;
    bool valid_ = false;
};

}  // namespace engine
