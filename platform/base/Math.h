#pragma once
// Engine value types and the world's conventions.
//
// Conventions (as in mainstream engines):
//  - left-handed world: x to the right, y up, z forward; the level lies in the x-z plane and is seen
//    from a camera above, looking down, with +x to the right of the screen and +z towards its top;
//  - Euler angles are in degrees and applied z, then x, then y;
//  - an angle about y that grows turns an object clockwise as the player sees it from above
//    (forward (0, 0, 1) turned by 90 degrees about y points along +x);
//  - distances are world units, times are seconds.
#include <glm/glm.hpp>             // Required for: vec2, vec3, mat4
#include <glm/gtc/quaternion.hpp>  // Required for: quat

#include <algorithm>
#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;  // screen vector: pixels, viewport units or anchored units
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kWorldDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kWorldForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kWorldRight{1.0f, 0.0f, 0.0f};

// Colour with r, g, b, a in 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const Color&, const Color&) = default;
};

inline float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// Linear interpolation with its parameter clamped to [0, 1].
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation from Euler angles in degrees (z, then x, then y).
Quat quatFromEuler(Vec3 eulerDegrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 eulerFromQuat(const Quat& q);

// Layers: 32 of them; a mask has bit n set for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask layerBit(int layer) {
    return LayerMask{1} << layer;
}

}  // namespace engine
