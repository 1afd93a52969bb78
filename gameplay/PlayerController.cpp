#include "gameplay/PlayerController.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "gameplay/BulletController.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PoolManager.h"
#include "gameplay/ShootingPointController.h"
#include "gameplay/StateEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiEventSystem.h"
#include "services/SoundManager.h"

PlayerController* PlayerController::instance_ = nullptr;
engine::Event<Tarnwick::PlayerState> PlayerController::PlayerStateChanged =
    MakeStateEvent<Tarnwick::PlayerState>();

void PlayerController::awake() {
    engine::claimNewestInstance(instance_, *this);
}

void PlayerController::onDestroy() {
    engine::releaseInstance(instance_, *this);
}

void PlayerController::onEnable() {
    IngameManager::GameStateChanged.subscribe(
        this, [this](Tarnwick::IngameState state) { GameManager_GameStateChanged(state); });
}

void PlayerController::onDisable() {
    IngameManager::GameStateChanged.unsubscribe(this);
}

void PlayerController::start() {
    SetPlayerState(Tarnwick::PlayerState::Player_Prepare);
    TakeSelectedCharacter();
}

void PlayerController::TakeSelectedCharacter() {
    const ::CharacterContainer* characters = GameplayServices::Characters();
    // No gun list (a bare test scene): keep the gun as the scene built it. A stored index past the
    // list's end (a save from a version with more guns) is clamped by the list.
    const CharacterController* character = characters ? characters->SelectedCharacter() : nullptr;
    if (!character) return;
    character->PutLookOn(meshFilter, meshRenderer);
    shootingForce = character->ShootingForce();
    if (shootingPointControl && character->ShootingPointTrans())
        shootingPointControl->transform().setLocalPosition(character->ShootingPointTrans()->localPosition());
}

// --- firing ----------------------------------------------------------------------------------------

void PlayerController::update() {
    if (playerState_ != Tarnwick::PlayerState::Player_Living) return;
    IngameManager* level = IngameManager::Instance();
    if (!level || !level->IsAbleToShoot() || !level->TakesTaps()) return;
    if (!engine().input().pointerWentDown()) return;
    // A press on a button of the screen (the pause button) is the button's, never a shot.
    if (engine().ui().buttonAt(engine().input().pointerPosition())) return;
    Shoot();
}

void PlayerController::Shoot() {
    const engine::Camera* camera = engine::Camera::main(engine());
    // Without a camera or a muzzle there is nothing to aim with: the tap is ignored like any tap that
    // may not fire.
    if (!camera || !shootingPointControl) return;
    const float x = camera->screenToViewportPoint(engine().input().pointerPosition()).x;
    shootingPointControl->PlayMuzzleFlashEffect();
    const engine::Vec3 torqueDir = x > 0.5f ? transform().up() : -transform().up();
    startTask(CRWaiAndAddTorque(torqueDir));
    GameplayServices::PlayOneSound(&Tarnwick::SoundManager::shoot);

    // The bullet leaves along the barrel as it points now; the kick of this tap acts only afterwards.
    if (BulletController* bullet =
            PoolManager::Instance() ? PoolManager::Instance()->GetBulletControl() : nullptr) {
        const engine::Transform& muzzle = shootingPointControl->transform();
        bullet->transform().setPosition(muzzle.position());
        bullet->transform().setForward(muzzle.forward());
        bullet->gameObject().setActive(true);
        bullet->Move(bulletSpeed);
    }
    IngameManager::Instance()->HandlePlayerShoot();
}

engine::Task PlayerController::CRWaiAndAddTorque(engine::Vec3 torqueDir) {
    co_await engine::nextPhysicsStep();
    if (rigid) rigid->addTorqueImpulse(torqueDir * static_cast<float>(shootingForce));
}

// --- state -----------------------------------------------------------------------------------------

void PlayerController::SetPlayerState(Tarnwick::PlayerState state) {
    if (state == playerState_) return;
    playerState_ = state;
    PlayerStateChanged.raise(state);
}

void PlayerController::GameManager_GameStateChanged(Tarnwick::IngameState state) {
    if (state == Tarnwick::IngameState::Ingame_Playing)
        PlayerLiving();
    else if (state == Tarnwick::IngameState::Ingame_CompletedLevel)
        PlayerCompletedLevel();
}

void PlayerController::PlayerLiving() {
    SetPlayerState(Tarnwick::PlayerState::Player_Living);
}

void PlayerController::PlayerCompletedLevel() {
    SetPlayerState(Tarnwick::PlayerState::Player_CompletedLevel);
    GameplayServices::PlayOneSound(&Tarnwick::SoundManager::completedLevel);
    TakeScreenshot();
}

void PlayerController::PlayerDied() {
    SetPlayerState(Tarnwick::PlayerState::Player_Died);
    GameplayServices::PlayOneSound(&Tarnwick::SoundManager::levelFailed);
    TakeScreenshot();
}

void PlayerController::TakeScreenshot() {
    if (takeScreenshot) takeScreenshot();
}
