#pragma once
// Turns the frame's pointer events into UI events: presses, clicks, drags of scroll views and the
// keyboard focus of text fields. Owned by the Engine, which calls processInput() once per frame right
// after the input has taken in the frame's events.
//
// Hit test: canvases are tried topmost first (reverse drawing order, see Canvas.h), and within a canvas
// later siblings and children before what they cover. The first active element with a running graphic
// that is a raycast target (an Image, or a Text that asks for it) and contains the point wins; a canvas
// group that does not block raycasts hides its whole subtree from the test. So an element drawn over a
// button blocks it. Elements are pressed only where they show: inside their canvas's column and the
// scroll views above them (see UiClip.h).
//
// Press: the control (Button or InputField) on the winning element or its nearest ancestor with one is
// pressed. A release over the same control clicks it when it is interactable (its own flag and every
// canvas group above); a control that is not interactable still absorbs the press. A press that starts
// inside a scroll view and moves further than kDragThresholdPixels drags the scroll view instead and
// can no longer click. A press anywhere but on the focused text field ends its edit.
#include "platform/base/Math.h"
#include "platform/core/FrameSystem.h"

#include <string_view>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Component;
class Engine;
class GameObject;
class Input;
class InputField;
class ScrollRect;
class Selectable;
struct RectSpace;
struct UiClip;

class UiEventSystem : public FrameSystem {
  public:
    static constexpr float kDragThresholdPixels = 10.0f;

    explicit UiEventSystem(Engine& engine) : engine_(engine) {}
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    void processInput(const Input& input) override;

    // The topmost raycast target at a screen point, nullptr when the point is over no UI.
    GameObject* hitTest(Vec2 screenPoint) const;
    // The button a press at this point would press (interactable or not), nullptr when none.
    Button* buttonAt(Vec2 screenPoint) const;
    // Whether the pointer's latest position is over a raycast target.
    bool isPointerOverUi() const;

    Selectable* pressedControl() const { return pressed_; }
    ScrollRect* draggedScrollRect() const { return dragging_ ? dragTarget_ : nullptr; }

    // --- text entry --------------------------------------------------------------------------------
    InputField* focusedField() const { return focused_; }
    // Gives the keyboard focus to `field` (nullptr: to nobody), ending the edit of the field that had it.
    // A field that is not running cannot take the focus.
    void focus(InputField* field);
    void typeText(std::string_view utf8);
    void deleteBackward();
    // Ends the edit of the focused field.
    void submit() { focus(nullptr); }

    // Called by UI components that stop running, so that no stale control is kept.
    void forget(const Component& component);

  private:
    void pointerDown(Vec2 point);
    void pointerMove(Vec2 point);
    void pointerUp(Vec2 point);
    GameObject* hitInTree(GameObject& node, const RectSpace& space, const UiClip& clip, Vec2 point) const;

    Engine& engine_;
    Selectable* pressed_ = nullptr;
    ScrollRect* dragTarget_ = nullptr;  // the scroll view a press may drag
    InputField* focused_ = nullptr;
    Vec2 pressPosition_{0.0f};
    Vec2 pointerPosition_{0.0f};
    bool pointerKnown_ = false;
    bool pressing_ = false;
    bool dragging_ = false;
    mutable std::vector<Canvas*> canvases_;  // reused by every hit test
};

}  // namespace engine
