/*
 * Builds sprites whose rectangle is cut to the area of their texture, or to an empty area without
 * one.
 */
#include "platform/render/Sprite.h"

#include "platform/render/Texture.h"

namespace engine {

namespace {
Rect wholeTexture(const Texture* texture) {
    if (!texture) return {};
    return {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Rect clampedTo(Rect rect, Rect area) {
    const Vec2 low = glm::clamp(rect.min(), area.min(), area.max());
    // Clamping from low keeps the corners in order: in a texture 100 wide, x from 90 to 120
    // becomes 90 to 100.
    const Vec2 high = glm::clamp(rect.max(), low, area.max());
    return Rect::fromMinMax(low, high);
}
}  // namespace

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit)
    : Sprite(std::move(name), texture, wholeTexture(texture.get()), pixelsPerUnit) {}

// rect_ is computed from texture_, so texture_ must stay declared before it.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(clampedTo(rect, wholeTexture(texture_.get()))),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {}

}  // namespace engine
