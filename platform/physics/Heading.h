#pragma once
// Where an object faces in the level's plane, as the sine and cosine of its yaw. Poses go to the
// physics world in this form: taken straight from a rotation, they need no angle and no trigonometry.
#include "platform/base/Math.h"

#include <cmath>

namespace engine {

struct Heading {
    float sine = 0.0f;    // of the yaw: a growing yaw turns clockwise seen from above
    float cosine = 1.0f;  // unturned: forward along +z

    static Heading ofDegrees(float yawDegrees) {
        const float radians = glm::radians(yawDegrees);
        return {std::sin(radians), std::cos(radians)};
    }
};

// The heading of a rotation's forward axis laid into the plane; straight ahead for one that points up
// or down.
inline Heading headingOf(const Quat& q) {
    // The forward axis (0, 0, 1) turned by q, without its height.
    const float x = 2.0f * (q.x * q.z + q.w * q.y);
    const float z = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float length = std::sqrt(x * x + z * z);
    if (!(length > 0.0f)) return {};
    return {x / length, z / length};
}

// Whether a rotation turns only about the vertical axis, so that whatever it carries stays flat on the
// plane: a piece turned this way inside a ring turned this way is turned by the sum of the two yaws.
inline bool turnsOnlyAboutUp(const Quat& q) {
    return q.x == 0.0f && q.z == 0.0f;
}

}  // namespace engine
