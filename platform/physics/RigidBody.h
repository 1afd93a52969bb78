#pragma once
// A rigid body that only turns about the vertical axis and stays where it is put (the gun).
// Its spin is stepped at the fixed physics step and written back to the object's yaw.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace engine {

class RigidBody : public Component {
  public:
    float mass = 1.0f;
    float inertia = 1.0f;       // about the vertical axis
    float angularDrag = 0.05f;  // spin decay per second: w *= 1 / (1 + dt * angularDrag) each step

    // An instant change of angular momentum: the yaw rate grows by torque.y / inertia (radians/s).
    void addTorqueImpulse(Vec3 torque);
    float angularVelocityDegrees() const;  // yaw rate, degrees per second

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsSystem;

    std::uint32_t id_ = 0;
    bool created_ = false;
    std::uint64_t writtenVersion_ = 0;
};

}  // namespace engine
