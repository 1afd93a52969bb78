#pragma once
// A rectangle of a texture shown as a flat picture: by sprite renderers in the world and by UI images.
#include "platform/base/Rect.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class Sprite {
  public:
    // The whole texture.
    Sprite(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    // `rect` in texture pixels, origin at the texture's lower-left corner; clamped to the texture.
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, float pixelsPerUnit = 100.0f);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    // Texture pixels per world unit, which sets a sprite renderer's size in the world.
    float pixelsPerUnit() const { return pixelsPerUnit_; }

  private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    float pixelsPerUnit_;
};

}  // namespace engine
