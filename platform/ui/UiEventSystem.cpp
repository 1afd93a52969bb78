/*
 * Turns pointer events into clicks, drags and focus changes, and passes typed text to the focused
 * field. A press picks its control and scroll view by hit test, moves may turn it into a drag, and
 * the release ends the drag or delivers the click. The pointers kept between events are not owned;
 * forget() has to clear them when a component stops running.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiClip.h"

namespace engine {

namespace {
bool isRaycastTarget(const GameObject& object) {
    for (const auto& component : object.components()) {
        // The cast matches any class derived from Graphic, so one pressable picture or label is
        // enough.
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->raycastTarget() && graphic->isActiveAndEnabled()) return true;
    }
    return false;
}

bool hidesFromRaycasts(const GameObject& object) {
    const CanvasGroup* group = object.getComponent<CanvasGroup>();
    return group && group->isActiveAndEnabled() && !group->blocksRaycasts();
}

// The nearest running component of type T on `object` or its ancestors.
template <class T>
T* nearestRunning(GameObject& object) {
    // The search starts at the object itself, so a press on a caption finds the button around it.
    // Components that are not running are passed over.
    for (Transform* node = &object.transform(); node; node = node->parent()) {
        T* found = node->gameObject().getComponent<T>();
        if (found && found->isActiveAndEnabled()) return found;
    }
    return nullptr;
}
}  // namespace

void UiEventSystem::processInput(const Input& input) {
    // Events are handled in order, so a press and release within one frame still make a click.
    for (const PointerEvent& event : input.frameEvents()) {
        pointerPosition_ = event.position;
        pointerKnown_ = true;
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                pointerDown(event.position);
                break;
            case PointerEvent::Kind::Move:
                pointerMove(event.position);
                break;
            case PointerEvent::Kind::Up:
                pointerUp(event.position);
                break;
        }
    }
}

void UiEventSystem::pointerDown(Vec2 point) {
    GameObject* hit = hitTest(point);
    pressing_ = true;
    dragging_ = false;
    pressPosition_ = point;
    // Controls that are not interactable are recorded too, so they absorb the press instead of a
    // control further up; pointerUp() checks the flag.
    pressed_ = hit ? nearestRunning<Selectable>(*hit) : nullptr;
    dragTarget_ = hit ? nearestRunning<ScrollRect>(*hit) : nullptr;
    // A press anywhere but on the focused field, empty space included, takes the focus away.
    if (focused_ && static_cast<Selectable*>(focused_) != pressed_) focus(nullptr);
}

void UiEventSystem::pointerMove(Vec2 point) {
    if (!pressing_) return;
    if (!dragging_ && dragTarget_ && glm::distance(point, pressPosition_) > kDragThresholdPixels) {
        dragging_ = true;
        pressed_ = nullptr;  // a drag is not a click
        // The drag starts from the current point, not the press, so the content does not jump by
        // the threshold distance.
        dragTarget_->beginDrag(point);
    }
    if (dragging_ && dragTarget_) dragTarget_->dragTo(point);
}

void UiEventSystem::pointerUp(Vec2 point) {
    // The release point counts as a last move, so it can still turn the press into a drag.
    pointerMove(point);
    // The state is copied and cleared before any callback, since a handler may disable components
    // and so re-enter forget().
    Selectable* pressed = pressed_;
    ScrollRect* dragged = dragging_ ? dragTarget_ : nullptr;
    pressing_ = false;
    dragging_ = false;
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    if (dragged) {
        dragged->endDrag();
        return;
    }
    if (!pressed) return;
    // The click needs the release to land on the same control, so sliding off cancels it. Another
    // hit test is needed as the layout may have changed since the press.
    GameObject* hit = hitTest(point);
    if (hit && nearestRunning<Selectable>(*hit) == pressed && pressed->isInteractable())
        pressed->pointerClick();
}

GameObject* UiEventSystem::hitTest(Vec2 screenPoint) const {
    Canvas::collectRootCanvases(engine_, canvases_);
    // Canvases are collected in drawing order, so going backwards finds the topmost first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas& canvas = **it;
        if (GameObject* hit = hitInTree(canvas.gameObject(), canvas.space(), UiClip::of(canvas), screenPoint))
            return hit;
    }
    return nullptr;
}

GameObject* UiEventSystem::hitInTree(GameObject& node, const RectSpace& space, const UiClip& clip,
                                     Vec2 point) const {
    // A group that lets raycasts through hides its whole subtree, not just its own object.
    if (!node.activeInHierarchy() || hidesFromRaycasts(node)) return nullptr;
    const std::vector<Transform*>& children = node.transform().children();
    const UiClip inner = clip.forChildren(node, space);
    // Later siblings and children are drawn on top, so they are tried first and the node itself
    // last. Children are tried even when the point misses the node's own box.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = (*it)->gameObject();
        if (GameObject* hit = hitInTree(child, uiSpaceOf(child, space), inner, point)) return hit;
    }
    return isRaycastTarget(node) && clip.showsAt(space.screenRect(), point) ? &node : nullptr;
}

Button* UiEventSystem::buttonAt(Vec2 screenPoint) const {
    GameObject* hit = hitTest(screenPoint);
    // When the nearest control is something other than a button the result is null; the search
    // does not go on to a button above it.
    return hit ? dynamic_cast<Button*>(nearestRunning<Selectable>(*hit)) : nullptr;
}

bool UiEventSystem::isPointerOverUi() const {
    return pointerKnown_ && hitTest(pointerPosition_) != nullptr;
}

void UiEventSystem::focus(InputField* field) {
    if (field == focused_ || (field && !field->isActiveAndEnabled())) return;
    InputField* previous = focused_;
    // Switched before endEdit() runs, so code called from there already sees the new focus.
    focused_ = field;
    if (previous) previous->endEdit();
}

void UiEventSystem::typeText(std::string_view utf8) {
    if (focused_) focused_->appendText(utf8);
}

void UiEventSystem::deleteBackward() {
    if (focused_) focused_->deleteBackward();
}

// Compares addresses only. Losing the scroll view ends the drag without endDrag(), and the rest of
// that press then does nothing.
void UiEventSystem::forget(const Component& component) {
    if (pressed_ == &component) pressed_ = nullptr;
    if (focused_ == &component) focused_ = nullptr;
    if (dragTarget_ == &component) {
        dragTarget_ = nullptr;
        dragging_ = false;
    }
}

}  // namespace engine
