#pragma once
// Snaps a list of cards (the gun list, the environment list) to the nearest item when a drag ends: the
// content glides in a straight line to the item's place over snapTime seconds, and a tick sounds when it
// arrives. The list moves freely while dragged (no clamping, no bounce, no inertia); the end of the drag
// picks the nearest item, never one before the first or after the last. A snap only moves the list:
// previewing a gun takes a tap on its item.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

class ScrollviewSnap : public engine::Component {
  public:
    float snapTime = 0.3f;  // seconds
    // Scene data.
    engine::ScrollRect* scrollRect = nullptr;
    engine::GridLayoutGroup* contentGridLayoutGroup = nullptr;
    engine::RectTransform* contentTrans = nullptr;

    // The start of a drag stops a snap in progress; its end starts the snap to the nearest item.
    void OnBeginDrag();
    void OnEndDrag();
    bool IsSnapping() const;

  protected:
    void start() override;

  private:
    engine::Task CRSnap(engine::Vec3 newPos, float duration);
    float ItemStep() const;
    int ItemCount() const;

    engine::TaskHandle snapTask;
};
