/*
 * Combines a control's own flag with its canvas groups' state, and makes the UI event system
 * forget the control once it is disabled.
 */
#include "platform/Selectable.h"

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiEventSystem.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::effectiveInteractable(gameObject());
}

void Selectable::onDisable() {
    engine().ui().forget(*this);
}

}  // namespace engine
