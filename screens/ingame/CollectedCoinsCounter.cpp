#include "screens/ingame/CollectedCoinsCounter.h"

#include "gameplay/ItemController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

#include <string>

namespace {

// A point of the screen in the local units of `rect`'s parent, around its centre, which is where a
// centred element's anchored position counts from.
engine::Vec2 inParentOf(const engine::RectTransform& rect, engine::Vec2 screenPoint) {
    return rect.parentSpace().toLocal(screenPoint);
}

}  // namespace

void CollectedCoinsCounter::onEnable() {
    ItemController::Released.subscribe(this, [this](engine::Vec3 coin) { ShowGainFrom(coin); });
}

void CollectedCoinsCounter::onDisable() {
    ItemController::Released.unsubscribe(this);
    for (engine::RectTransform* label : gainLabels) label->gameObject().setActive(false);
}

void CollectedCoinsCounter::update() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    const Tarnwick::CoinManager* coins = services ? services->CoinManager() : nullptr;
    if (coins) collectedCoinsTxt->setText(std::to_string(coins->CollectedCoins()));
}

// With every label on its way already (a burst of coins), the count alone shows the coin.
void CollectedCoinsCounter::ShowGainFrom(engine::Vec3 coinPosition) {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera || !coinIconTrans) return;
    for (engine::RectTransform* label : gainLabels) {
        if (label->gameObject().activeSelf()) continue;
        const engine::Display& display = engine().display();
        const engine::Vec3 viewport = camera->worldToViewportPoint(coinPosition);
        const engine::Vec2 screenPoint{viewport.x * static_cast<float>(display.width),
                                       viewport.y * static_cast<float>(display.height)};
        label->gameObject().setActive(true);
        startTask(CRFlyingGain(label, inParentOf(*label, screenPoint),
                               inParentOf(*label, coinIconTrans->screenRect().center())));
        return;
    }
}

engine::Task CollectedCoinsCounter::CRFlyingGain(engine::RectTransform* label, engine::Vec2 from,
                                                 engine::Vec2 to) {
    label->setAnchoredPosition(from);  // drawn on the coin in the frame it leaves its piece
    float t = 0.0f;
    while (t < ItemController::kRiseSeconds) {
        co_await engine::nextFrame();
        t += engine().clock().deltaTime();
        const float p = engine::clamp01(t / ItemController::kRiseSeconds);
        const float eased = 1.0f - (1.0f - p) * (1.0f - p);  // quick off the piece, slowing into place
        label->setAnchoredPosition(engine::lerp(from, to, eased));
    }
    label->gameObject().setActive(false);
}
