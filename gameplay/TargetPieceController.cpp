#include "gameplay/TargetPieceController.h"

#include "gameplay/CameraController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "services/SoundManager.h"

void TargetPieceController::awake() {
    transform().reserveChildren(1);  // room for a coin, placed during play
}

engine::MeshRenderer* TargetPieceController::Renderer() {
    if (!meshRenderer) meshRenderer = gameObject().getComponent<engine::MeshRenderer>();
    return meshRenderer;
}

// A piece without a renderer is placed as a point at its own position.
engine::Bounds TargetPieceController::WorldBounds() {
    engine::MeshRenderer* renderer = Renderer();
    return renderer ? renderer->bounds() : engine::Bounds{transform().position(), engine::Vec3{0.0f}};
}

void TargetPieceController::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (engine::MeshRenderer* renderer = Renderer()) renderer->setSharedMaterial(std::move(material));
}

void TargetPieceController::CreateCoin() {
    const engine::Bounds bounds = WorldBounds();
    const engine::Vec3 position = bounds.center + engine::kWorldUp * (kCoinClearance + bounds.extents().y);
    coinControl = PoolManager::Instance() ? PoolManager::Instance()->GetCoinControl() : nullptr;
    if (!coinControl) return;
    coinControl->transform().setPosition(position);
    // From now on the coin turns with its ring.
    coinControl->transform().setParent(&transform(), true);
    coinControl->gameObject().setActive(true);
}

void TargetPieceController::HandleExplode() {
    const engine::Vec3 centre = WorldBounds().center;
    GameplayServices::PlayOneSound(&Tarnwick::SoundManager::targetExplode);
    GameplayServices::Vibrate(Tarnwick::VibrationManager::kHit);
    if (EffectManager::Instance()) EffectManager::Instance()->PlayTargetExplodeEffect(centre);
    // The coin leaves the piece before the piece is hidden, so that it keeps flying.
    if (coinControl) {
        coinControl->HandleCollected();
        coinControl = nullptr;
    }
    if (IngameManager::Instance()) IngameManager::Instance()->UpdateDestroyedTargetPiece();
    if (CameraController::Instance()) CameraController::Instance()->Shake();
    gameObject().setActive(false);
}
