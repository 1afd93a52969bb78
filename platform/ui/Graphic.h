#pragma once
// Base of the visible UI elements (Image, Text): a colour, and whether the element catches pointer
// presses. A graphic lies on its object's RectTransform.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // Whether presses on this element stop here (see UiEventSystem).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform* rectTransform() const;

  protected:
    Graphic(Color color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}

  private:
    Color color_;
    bool raycastTarget_;
};

}  // namespace engine
