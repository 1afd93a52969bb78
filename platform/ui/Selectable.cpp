/*
 * Decides whether a control is usable, from its own flag and the canvas groups, and gives the grey
 * for one that is not.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiEventSystem.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::effectiveInteractable(gameObject());
}

Color Selectable::disabledColor(Color color) {
    const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // Black maps to 0.25 and white to 0.65; alpha is kept.
    const float grey = 0.25f + luma * 0.4f;  // never as bright as a live control, never black
    return {grey, grey, grey, color.a};
}

void Selectable::onDisable() {
    engine().ui().forget(*this);
}

}  // namespace engine
