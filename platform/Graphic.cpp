/*
 * Finds a graphic's rectangle on its own game object, looked up afresh each call.
 */
#include "platform/Graphic.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

}  // namespace engine
