/*
 * Spins a coin every frame and, once it is collected, detaches it, announces its position and runs
 * a task that lifts it, counts it and plays its sound and effect. Deactivation comes last, as it
 * makes the coin available for reuse.
 */
#include "gameplay/ItemController.h"

#include "gameplay/EffectManager.h"
#include "gameplay/GameplayServices.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"

engine::Event<engine::Vec3> ItemController::Released;

// A coin reused from the pool keeps the speed it drew first: start() runs once per coin.
void ItemController::start() {
    rotatingSpeed = engine().random().range(minRotatingSpeed, maxRotatingSpeed);
}

void ItemController::update() {
    transform().setEulerAngles(transform().eulerAngles() +
                               engine::kWorldUp * rotatingSpeed * engine().clock().deltaTime());
}

void ItemController::HandleCollected() {
    // A coin still attached would be carried along by its piece's movement during the rise.
    transform().setParent(nullptr, true);
    Released.raise(transform().position());
    startTask(CRMovingUp());
}

void ItemController::DisableObject() {
    transform().setParent(nullptr, true);
    gameObject().setActive(false);
}

engine::Task ItemController::CRMovingUp() {
    const engine::Vec3 start = transform().position();
    const engine::Vec3 end = start + engine::kWorldUp * kRiseHeight;
    float t = 0.0f;
    while (t < kRiseSeconds) {
        t += engine().clock().deltaTime();
        // Shifted to run from -1 to 0, so that its cube plus 1 starts fast and slows down: at t =
        // 0.25, f is -0.5 and becomes 0.875, which is 4.375 of the 5 units.
        float f = t / kRiseSeconds - 1.0f;
        f = 1.0f + f * f * f;  // cubic ease-out
        transform().setPosition(engine::lerp(start, end, f));
        co_await engine::nextFrame();
    }
    if (Tarnwick::CoinManager* coins = GameplayServices::Coins()) coins->AddCollectedCoins(1);
    GameplayServices::PlayOneSound(&Tarnwick::SoundManager::coin);
    // Without a renderer the effect plays at the coin's own position.
    const float halfHeight = meshRender ? meshRender->bounds().extents().y : 0.0f;
    if (EffectManager::Instance())
        EffectManager::Instance()->PlayCollectCoinEffect(transform().position() +
                                                         engine::kWorldUp * halfHeight);
    gameObject().setActive(false);
}
