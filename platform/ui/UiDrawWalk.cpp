/*
 * Walks each root canvas depth first and calls draw() for elements that show, parents before
 * children. Space, clip, alpha and the disabled flag travel down as arguments, so siblings do not
 * affect each other and each space is computed from its parent's.
 */
#include "platform/ui/UiDrawWalk.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiClip.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kFadedOut = 0.002f;  // alphas at or below this show nothing
}

void UiDrawWalk::walk(Engine& engine) {
    Canvas::collectRootCanvases(engine, canvases_);
    for (Canvas* canvas : canvases_)
        visit(canvas->gameObject(), canvas->space(), UiClip::of(*canvas), 1.0f, false);
}

void UiDrawWalk::visit(const GameObject& object, const RectSpace& space, const UiClip& clip, float alpha,
                       bool disabled) {
    if (!object.activeInHierarchy()) return;
    if (const auto* group = object.getComponent<CanvasGroup>(); group && group->isActiveAndEnabled())
        alpha *= group->alpha();
    if (alpha <= kFadedOut || space.isCollapsed()) return;
    // Once set, the flag holds for the whole subtree; a usable control further down does not clear
    // it.
    if (const auto* control = object.getComponent<Selectable>())
        disabled = disabled || (control->isActiveAndEnabled() && !control->isInteractable());
    const Rect own = space.screenRect();
    // An element that does not show is only left undrawn: its children are still visited, as they
    // may lie outside its box.
    if (const Rect shown = clip.visiblePart(own); !shown.isEmpty())
        draw({object, clip.spread(own), shown, alpha, disabled, std::abs(space.scale.y)});
    const UiClip inner = clip.forChildren(object, space);
    for (const Transform* child : object.transform().children()) {
        const GameObject& next = child->gameObject();
        visit(next, uiSpaceOf(next, space), inner, alpha, disabled);
    }
}

}  // namespace engine
