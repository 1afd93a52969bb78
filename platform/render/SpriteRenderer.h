#pragma once
// Draws a sprite in the world, centred on the object in its local x-y plane (size: the sprite's pixels
// over its pixels per unit, times the object's scale), tinted by a colour. Sprite renderers draw after
// the meshes, lower sorting orders first.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {

class Sprite;

class SpriteRenderer : public Component {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

  private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
};

}  // namespace engine
