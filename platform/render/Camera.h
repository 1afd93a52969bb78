#pragma once
// A perspective camera: what the renderer draws the world from, and the conversions between screen,
// viewport and world points that the game aims with.
//
// Viewport coordinates run from 0 to 1 across the visible screen, origin at the bottom left (x 0 at the
// left edge); a viewport point's z is the depth along the camera's forward axis in world units.
// The camera looks along its transform's forward axis with its up axis towards the top of the screen
// (so a camera at (0, 12, 0) turned by Euler (90, 0, 0) looks straight down, +x to the right of the
// screen and +z towards its top).
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace engine {

class Camera : public Component {
  public:
    // The first running camera marked as main, in the order cameras were enabled; nullptr when none.
    static Camera* main(Engine& engine);

    float fieldOfView() const { return fieldOfViewDegrees_; }  // vertical, degrees
    void setFieldOfView(float degrees);                        // clamped to 1..179
    // The narrowest screen shape (width over height) whose whole width the field of view shows: on a
    // narrower screen the view widens vertically so that the same width stays in sight, as a fitted
    // canvas keeps its column (Canvas.h). 0, the default: the field of view is always vertical.
    float keptAspect() const { return keptAspect_; }
    void setKeptAspect(float widthOverHeight) {
        keptAspect_ = widthOverHeight > 0.0f ? widthOverHeight : 0.0f;
    }
    float nearClip() const { return nearClip_; }
    float farClip() const { return farClip_; }
    // Distances in world units; `nearClip` at least 0.001, `farClip` beyond it.
    void setClipPlanes(float nearClip, float farClip);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }
    bool isMain() const { return isMain_; }
    void setMain(bool isMain) { isMain_ = isMain; }

    // Screen width over height (1 while the display has no size).
    float aspect() const;
    Vec2 screenToViewportPoint(Vec2 screenPixels) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;

    // For the renderer: view space is OpenGL's (looking down -z); projection * view takes a world point
    // to clip space, where x and y over w agree with worldToViewportPoint (viewport = ndc * 0.5 + 0.5).
    // Meshes keep the left-handed habit: a front face appears clockwise on the screen.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float tanHalfFieldOfView() const;

    float fieldOfViewDegrees_ = 60.0f;
    float keptAspect_ = 0.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    bool isMain_ = true;
};

}  // namespace engine
