#pragma once
// The world's x-z plane laid onto Box2D's x-y plane: box.x = world.x, box.y = world.z. Box2D angles
// turn counter-clockwise in its plane while a growing yaw turns clockwise seen from above, so a Box2D
// angle is minus the yaw, in radians.
#include "platform/base/Math.h"        // Required for: Vec3
#include "platform/physics/Heading.h"  // Required for: Heading

#include <box2d/b2_math.h>  // Required for: b2Vec2, b2Rot

#include <numbers>

namespace engine::box2d {

inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

inline b2Vec2 toPlane(Vec3 world) {
    return {world.x, world.z};
}
inline float toBoxAngle(float yawDegrees) {
    return -yawDegrees * kRadiansPerDegree;
}
// The same turn from a yaw's sine and cosine: sin(-yaw) = -sin(yaw).
inline b2Rot toBoxTurn(Heading heading) {
    b2Rot turn;
    turn.s = -heading.sine;
    turn.c = heading.cosine;
    return turn;
}
inline float toYawDegrees(float boxAngle) {
    return -boxAngle * kDegreesPerRadian;
}

}  // namespace engine::box2d
