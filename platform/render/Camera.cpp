/*
 * Turns a camera's transform, its field of view and the display's size into the conversions and
 * matrices used for aiming and drawing. The viewport conversions and the projection share one
 * tangent and one aspect, so they agree on where a point appears. While enabled, a camera is on
 * the renderer's list, which main() searches.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>  // Required for: perspective

namespace engine {

namespace {
constexpr float kMinDepth = 1e-6f;  // keeps points in the camera's plane finite
}

Camera* Camera::main(Engine& engine) {
    for (Camera* camera : engine.renderer().cameras()) {
        if (camera->isMain()) return camera;
    }
    return nullptr;
}

void Camera::setFieldOfView(float degrees) {
    fieldOfViewDegrees_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    nearClip_ = std::max(nearClip, 0.001f);
    // Measured from the near plane just limited, so the two never coincide, which would make the
    // projection divide by zero: near 0.3 with far 0.1 gives far 0.3003.
    farClip_ = std::max(farClip, nearClip_ * 1.001f);
}

void Camera::onEnable() {
    engine().renderer().addCamera(*this);
}

void Camera::onDisable() {
    engine().renderer().removeCamera(*this);
}

float Camera::aspect() const {
    const Display& display = engine().display();
    if (display.width <= 0 || display.height <= 0) return 1.0f;
    return static_cast<float>(display.width) / static_cast<float>(display.height);
}

float Camera::tanHalfFieldOfView() const {
    // With 0.5625 kept on a screen of 0.45 the view widens by 1.25, and the visible width, 1.25 *
    // 0.45, is again 0.5625 of the unwidened height.
    const float widening = keptAspect_ > 0.0f ? std::max(1.0f, keptAspect_ / aspect()) : 1.0f;
    return std::tan(glm::radians(fieldOfViewDegrees_) * 0.5f) * widening;
}

Vec2 Camera::screenToViewportPoint(Vec2 screenPixels) const {
    const Display& display = engine().display();
    return screenPixels / Vec2{std::max(display.width, 1), std::max(display.height, 1)};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 d = world - transform().position();
    const float xc = glm::dot(d, transform().right());
    const float yc = glm::dot(d, transform().up());
    const float zc = glm::dot(d, transform().forward());
    // Only the divisor is kept off zero, with its sign; the z returned is the true depth, negative
    // behind the camera.
    const float depth = std::abs(zc) < kMinDepth ? std::copysign(kMinDepth, zc) : zc;
    const float halfHeight = depth * tanHalfFieldOfView();
    return {0.5f + 0.5f * xc / (halfHeight * aspect()), 0.5f + 0.5f * yc / halfHeight, zc};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const float halfHeight = viewport.z * tanHalfFieldOfView();
    const float xc = (viewport.x - 0.5f) * 2.0f * halfHeight * aspect();
    const float yc = (viewport.y - 0.5f) * 2.0f * halfHeight;
    return transform().position() + transform().right() * xc + transform().up() * yc +
           transform().forward() * viewport.z;
}

glm::mat4 Camera::viewMatrix() const {
    const Vec3 right = transform().right();
    const Vec3 up = transform().up();
    const Vec3 back = -transform().forward();
    const Vec3 eye = transform().position();
    glm::mat4 view{1.0f};
    for (int column = 0; column < 3; ++column) {
        // glm indexes the column first, so the axes fill the rows: the transpose of the camera's
        // rotation, which is its inverse.
        view[column][0] = right[column];
        view[column][1] = up[column];
        view[column][2] = back[column];
    }
    view[3] = glm::vec4(-glm::dot(right, eye), -glm::dot(up, eye), -glm::dot(back, eye), 1.0f);
    return view;
}

glm::mat4 Camera::projectionMatrix() const {
    // The tangent may have been widened, so the full angle glm expects is recovered from it, not
    // taken from the field of view.
    return glm::perspective(2.0f * std::atan(tanHalfFieldOfView()), aspect(), nearClip_, farClip_);
}

}  // namespace engine
