#pragma once
// Bodies that only spin about the vertical axis, as dynamic Box2D bodies without fixtures: with no
// shapes there are no contacts, and with no gravity and no forces a body never leaves its place.
#include "platform/base/Math.h"             // Required for: Vec3
#include "platform/box2d/HandleSlots.h"     // Required for: HandleSlots
#include "platform/physics/PhysicsWorld.h"  // Required for: BodySettings

#include <box2d/b2_world.h>  // Required for: b2World

#include <cstdint>
#include <vector>

class b2Body;

namespace engine::box2d {

class SpinBodySet {
  public:
    SpinBodySet();

    std::uint32_t create(const BodySettings& settings, Vec3 worldPosition, float yawDegrees);  // 0 when full
    void setPose(std::uint32_t id, Vec3 worldPosition, float yawDegrees);
    void applyTorqueImpulse(std::uint32_t id, Vec3 torque);
    Vec3 position(std::uint32_t id) const;
    float yawDegrees(std::uint32_t id) const;
    float yawRateDegrees(std::uint32_t id) const;
    void setSettings(std::uint32_t id, const BodySettings& settings);
    void destroy(std::uint32_t id);
    void step(float seconds);

  private:
    struct Slot {
        b2Body* body = nullptr;  // null when free
        float height = 0;        // world y, which Box2D's plane has no room for
    };
    b2Body* find(std::uint32_t id) const;
    void keepAngleSmall(b2Body& body);

    b2World world_;
    HandleSlots ids_;
    std::vector<Slot> slots_;
};

}  // namespace engine::box2d
