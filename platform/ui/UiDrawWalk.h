#pragma once
// The user interface as the renderers draw it: every root canvas in drawing order, each element after
// its parent and earlier siblings, with what its parents hand down: the canvas groups' alpha, whether
// it lies inside a control that cannot be pressed (drawn greyed, see Selectable.h), and its clip
// (UiClip.h). Elements of a faded-out or collapsed subtree are not visited; an element is visited only
// where some of it shows.
#include "platform/base/Rect.h"

#include <vector>

namespace engine {

class Canvas;
class Engine;
class GameObject;
struct RectSpace;
struct UiClip;

struct UiDrawnElement {
    const GameObject& object;
    Rect box;            // screen pixels it is drawn over (the whole screen for a backdrop)
    Rect shown;          // the part of it that shows: draw nothing outside
    float alpha = 1.0f;  // the product of the canvas groups' alphas above and on it
    bool disabled = false;
    float unit = 1.0f;  // screen pixels per unit of its own (font sizes are in those units)
};

class UiDrawWalk {
  public:
    virtual ~UiDrawWalk() = default;
    void walk(Engine& engine);

  protected:
    virtual void draw(const UiDrawnElement& element) = 0;

  private:
    void visit(const GameObject& object, const RectSpace& space, const UiClip& clip, float alpha,
               bool disabled);

    std::vector<Canvas*> canvases_;  // reused by every walk
};

}  // namespace engine
