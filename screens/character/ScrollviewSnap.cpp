/*
 * Glides the list to an item after a drag. start lets the content move freely and sizes it;
 * OnEndDrag turns the content's offset into an item index and starts CRSnap, whose handle in
 * snapTask lets IsSnapping tell whether it still runs. OnBeginDrag has to come before each
 * OnEndDrag, as only it stops a running snap.
 */
#include "screens/character/ScrollviewSnap.h"

#include "platform/core/Engine.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

void ScrollviewSnap::start() {
    scrollRect->setMovementType(engine::ScrollRect::MovementType::Unrestricted);
    scrollRect->setInertia(false);
    contentTrans->setAnchoredPosition({0.0f, 0.0f});
    // The width spans the steps between the first and last item: 5 items at a step of 300 give
    // 1200. The max keeps an empty list at 0 instead of -300.
    const float width = ItemStep() * static_cast<float>(std::max(ItemCount() - 1, 0));
    contentTrans->setSizeDelta({width, 0.0f});
}

float ScrollviewSnap::ItemStep() const {
    return contentGridLayoutGroup->cellSize().x + contentGridLayoutGroup->spacing().x;
}

int ScrollviewSnap::ItemCount() const {
    return static_cast<int>(contentTrans->transform().childCount());
}

bool ScrollviewSnap::IsSnapping() const {
    return snapTask && engine().tasks().isRunning(snapTask);
}

void ScrollviewSnap::OnBeginDrag() {
    // The snap is the only task this component runs.
    if (IsSnapping()) stopAllTasks();
    snapTask = {};
}

void ScrollviewSnap::OnEndDrag() {
    const float step = ItemStep();
    // Guards the division below and the clamp, whose upper bound would be -1 for an empty list.
    if (step <= 0.0f || ItemCount() == 0) return;
    // Halves go to the even neighbour (the default rounding).
    const float nearest = std::nearbyint(-contentTrans->transform().localPosition().x / step);
    // At a step of 300, a content x of -430 gives 1.43, so index 1 and target -300; a drag to +400
    // rounds to -1 and is clamped to 0.
    const int index = static_cast<int>(std::clamp(nearest, 0.0f, static_cast<float>(ItemCount() - 1)));
    snapTask = startTask(CRSnap({-step * static_cast<float>(index), 0.0f, 0.0f}, snapTime));
}

engine::Task ScrollviewSnap::CRSnap(engine::Vec3 newPos, float duration) {
    const engine::Vec3 start = contentTrans->transform().localPosition();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine().clock().deltaTime();
        // The cap stops a long frame from overshooting: 0.35 s of 0.3 s counts as 1, the item's
        // place.
        const float fraction = std::min(elapsed / duration, 1.0f);
        contentTrans->transform().setLocalPosition(start + (newPos - start) * fraction);
        co_await engine::nextFrame();
    }
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    Tarnwick::SoundManager* sound = services ? services->SoundManager() : nullptr;
    if (sound) sound->PlayOneSound(sound->tick);
}
