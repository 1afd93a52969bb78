#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiEventSystem.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::effectiveInteractable(gameObject());
}

void Selectable::onDisable() {
    engine().ui().forget(*this);
}

}  // namespace engine
