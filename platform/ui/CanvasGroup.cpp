/*
 * Combines the settings of nested groups by walking from an object up to the root. Nothing is
 * cached, so a changed group or a moved object shows in the next query, and each query costs a
 * walk over all ancestors.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {
// Calls `visit` for every running group from `object` up to the root.
template <class Visit>
void forEachRunningGroup(const GameObject& object, Visit visit) {
    for (const Transform* node = &object.transform(); node; node = node->parent()) {
        const CanvasGroup* group = node->gameObject().getComponent<CanvasGroup>();
        // A disabled group is skipped, but the walk goes on, so groups above it still count.
        if (group && group->isActiveAndEnabled()) visit(*group);
    }
}
}  // namespace

void CanvasGroup::setAlpha(float alpha) {
    // A single NaN would make the whole product in effectiveAlpha() NaN, so it is stored as 0,
    // fully transparent.
    alpha_ = std::isnan(alpha) ? 0.0f : clamp01(alpha);
}

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    forEachRunningGroup(object, [&alpha](const CanvasGroup& group) { alpha *= group.alpha(); });
    return alpha;
}

bool CanvasGroup::effectiveInteractable(const GameObject& object) {
    bool interactable = true;
    forEachRunningGroup(object,
                        [&interactable](const CanvasGroup& group) { interactable &= group.interactable(); });
    return interactable;
}

}  // namespace engine
