#pragma once
// Settings for a whole UI subtree: an alpha that multiplies into every element below, whether its
// controls can be used, and whether its elements catch presses at all. Groups nest: alphas multiply
// and interactable flags combine with AND through every running group from the object up.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);  // clamped to 0..1
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // False: nothing in the subtree catches presses; they reach whatever lies beneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    // The product of the alphas of the running groups on `object` and its ancestors.
    static float effectiveAlpha(const GameObject& object);
    // Whether every running group on `object` and its ancestors is interactable.
    static bool effectiveInteractable(const GameObject& object);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
