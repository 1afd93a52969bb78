#pragma once
// The gun: a rigid body at the centre of the rings that fires one bullet per tap along its barrel and,
// one physics step later, is kicked into a spin (a tap on the right half turns it one way, on the left
// half the other way). It takes its look, kick strength and muzzle from the selected gun character and
// follows the level state: it fires only while living, and on a win plays the win sound and has a
// screenshot taken for sharing.
#include "data/IngameState.h"
#include "data/PlayerState.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <functional>

namespace engine {
class MeshFilter;
class MeshRenderer;
class RigidBody;
}  // namespace engine

class ShootingPointController;

class PlayerController : public engine::Component {
  public:
    static PlayerController* Instance() { return instance_; }
    static engine::Event<Tarnwick::PlayerState> PlayerStateChanged;  // starts with one do-nothing handler

    // Scene data.
    float bulletSpeed = 70.0f;  // units per second, given to every bullet fired
    engine::RigidBody* rigid = nullptr;
    ShootingPointController* shootingPointControl = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    int shootingForce = 0;  // kick strength, copied from the selected character at set-up
    // Takes the picture that a won or lost level can share; the scene's author connects it to the share
    // service, whose capture outlives this scene. Unset, no picture is taken.
    std::function<void()> takeScreenshot;

    Tarnwick::PlayerState PlayerState() const { return playerState_; }

    // Not called by the game: a level ends by the in-game state alone.
    void PlayerDied();

    // Sets up before the in-game manager (order 0), whose set-up publishes the first state.
    int executionOrder() const override { return -10; }

  protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void SetPlayerState(Tarnwick::PlayerState state);
    void TakeSelectedCharacter();
    void GameManager_GameStateChanged(Tarnwick::IngameState state);
    void PlayerLiving();
    void PlayerCompletedLevel();
    void TakeScreenshot();
    void Shoot();
    engine::Task CRWaiAndAddTorque(engine::Vec3 torqueDir);

    static PlayerController* instance_;

    Tarnwick::PlayerState playerState_ = Tarnwick::PlayerState::Player_Prepare;
};
