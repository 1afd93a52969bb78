#pragma once
// A pooled bullet. It uses ray tests against the ring pieces' layer instead of a physics body: at
// launch it looks ahead; with a piece ahead it flies straight to where the test met it and tests again
// on arrival, otherwise (or when the piece has turned away) it flies on and tests a short way ahead
// every frame until it reaches a piece or leaves the screen. A bullet that is done sets itself
// inactive, which gives it back to the pool.
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsSystem.h"

class BulletController : public engine::Component {
  public:
    static constexpr float kLaunchRayDistance = 100.0f;  // units looked ahead at launch and on arrival
    static constexpr float kArrivalBackOff = 0.15f;      // units behind the bullet the arrival test starts
    static constexpr float kFlightRayDistance = 10.0f;   // units looked ahead each frame of free flight
    static constexpr float kHitDistance = 0.3f;          // units: a piece this close ahead is reached
    static constexpr float kViewportMargin = 0.15f;      // viewport units beyond the screen's edges

    // Development outline only (a wire box in the engine's development views); no part in hit tests.
    engine::Vec3 localColliderPos{-0.25f, 0.05f, 1.35f};
    engine::Vec3 boxColliderSize{0.25f, 0.25f, 0.25f};
    engine::LayerMask targetLayer = 0;  // scene data: the ring pieces' layer
    engine::PhysicsHit raycastHit;      // the last launch test's hit
    bool isHitTarget = false;           // whether the launch test hit something

    // Tests ahead and starts the flight; the first step runs at once, in the frame of the shot.
    void Move(float movingSpeed);

  private:
    engine::Task CRMoving(float speed);
    // Destroys the piece `hit` met and ends the flight.
    void HitTarget(const engine::PhysicsHit& hit);
    bool IsOffScreen() const;
};
