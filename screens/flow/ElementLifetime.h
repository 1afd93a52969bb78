#pragma once
// Lets a screen tween know whether the element it drives still exists. The view manager's tweens run
// on across scene changes, while the elements of a scene's own screens die with their scene: a tween
// keeps its element's token and ends at its first step after the element's object was destroyed,
// before the object's memory is freed between frames.
#include "platform/core/Component.h"

#include <memory>

namespace engine {
class GameObject;
}

class ElementLifetime : public engine::Component {
  public:
    using Token = std::weak_ptr<const bool>;

    // The token of `object`, whose lifetime component is added on first use.
    static Token Of(engine::GameObject& object);
    // Whether the object that gave `token` is alive and not destroyed; `object` is read only then.
    static bool IsAlive(const Token& token, const engine::GameObject& object);

  private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};
