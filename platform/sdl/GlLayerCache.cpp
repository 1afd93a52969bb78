/*
 * Keeps one drawn layer under a key: holds() tells whether restore() can stand in for drawing it;
 * otherwise the layer is drawn and handed to keep().
 */
#include "platform/sdl/GlLayerCache.h"

namespace engine {

namespace {

constexpr GLbitfield kColourAndDepth = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

}  // namespace

bool GlLayerCache::holds(std::uint64_t key, int width, int height) const {
    return valid_ && key == key_ && width == copy_.width() && height == copy_.height();
}

void GlLayerCache::keep(const GlFramebuffer& from, std::uint64_t key) {
    if (from.width() != copy_.width() || from.height() != copy_.height() || from.layout() != copy_.layout() ||
        !copy_.name())
        copy_.create(from.width(), from.height(), 0, true, from.layout());
    copyFramebuffer(from, copy_.name(), kColourAndDepth);
    // copyFramebuffer() leaves the copy bound for drawing, so without this the rest of the frame
    // would go into the cache.
    glBindFramebuffer(GL_FRAMEBUFFER, from.name());
    key_ = key;
    valid_ = true;
}

void GlLayerCache::restore(GLuint to) const {
    copyFramebuffer(copy_, to, kColourAndDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace engine
