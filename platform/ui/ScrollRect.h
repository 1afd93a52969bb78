#pragma once
// A scroll view: a press that starts inside it and is dragged moves its content within its viewport,
// as mainstream engines do. Movement: Unrestricted (anywhere), Elastic (may be pulled past the edges
// and springs back within `elasticity` seconds) or Clamped (never past the edges). With inertia the
// content glides on after a release, keeping `decelerationRate` of its speed per second. The UI runs
// on real (unscaled) frame time.
//
// Content positions are anchored positions, in the content's parent's units; the viewport's edges are
// measured in the same units. A drag begins once the pointer has moved beyond the event system's
// threshold; onBeginDrag and onEndDrag tell listeners (the gun list snaps on the end of a drag).
#include "platform/base/Math.h"
#include "platform/base/Rect.h"
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace engine {

class RectTransform;

class ScrollRect : public Component {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;   // what moves
    RectTransform* viewport = nullptr;  // the visible window; none: this object's own rectangle
    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool horizontal) { horizontal_ = horizontal; }
    bool vertical() const { return vertical_; }
    void setVertical(bool vertical) { vertical_ = vertical; }
    MovementType movementType() const { return movementType_; }
    void setMovementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticitySeconds_; }
    void setElasticity(float seconds) { elasticitySeconds_ = seconds > 0.0f ? seconds : 0.0f; }
    bool inertia() const { return inertia_; }
    void setInertia(bool inertia) { inertia_ = inertia; }
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float rate) { decelerationRate_ = clamp01(rate); }
    Vec2 velocity() const { return velocity_; }  // content units per second
    void setVelocity(Vec2 velocity) { velocity_ = velocity; }

    // 0..1 along each axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);

    bool isDragging() const { return dragging_; }
    // Driven by the UiEventSystem.
    void beginDrag(Vec2 screenPoint);
    void dragTo(Vec2 screenPoint);
    void endDrag();

  protected:
    void lateUpdate() override;
    void onDisable() override;

  private:
    struct Layout {
        Rect content;  // in the content's parent's units
        Rect view;
    };
    bool measure(Layout& out) const;
    // How far the content, moved by `delta`, has to move back to obey the movement type.
    Vec2 offsetFor(Vec2 delta) const;
    void moveContent(Vec2 position);
    void glide(float deltaSeconds);

    Vec2 velocity_{0.0f};
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};
    Vec2 previousPosition_{0.0f};
    MovementType movementType_ = MovementType::Elastic;
    float elasticitySeconds_ = 0.1f;
    float decelerationRate_ = 0.135f;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool inertia_ = true;
    bool dragging_ = false;
};

}  // namespace engine
