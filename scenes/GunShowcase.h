#pragma once
// How the gun screen shows a gun: its camera and the turn of the preview holder. The list pictures
// are drawn from the same direction, so that an item's picture looks like the gun it previews.
#include "platform/base/Math.h"

namespace scenes::showcase {

inline constexpr engine::Vec3 kHolderEuler{0.0f, 90.0f, 0.0f};  // barrels point to the screen's right
inline constexpr engine::Vec3 kCameraPosition{0.0f, 3.6f, -6.55f};
inline constexpr engine::Vec3 kCameraEuler{32.0f, 0.0f, 0.0f};  // looking down at the gun
inline constexpr float kCameraFieldOfView = 30.0f;

// The turn a gun under the holder shows to the camera, without the perspective.
inline engine::Quat gunAsSeen() {
    return glm::inverse(engine::quatFromEuler(kCameraEuler)) * engine::quatFromEuler(kHolderEuler);
}

}  // namespace scenes::showcase
