#pragma once
// The renderer: draws each frame (the world through the main camera, then the UI canvases) and
// captures the finished frame. Backends: platform/sdl (OpenGL ES 3) and platform/headless.
//
// Cameras announce themselves while they run, so that the renderer and Camera::main() find them
// without walking the scene.
#include "platform/core/TextMetrics.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Engine;
struct PixelImage;

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Draws one frame; called by the frame loop after lateUpdate().
    virtual void render(Engine& engine) = 0;
    // The last finished frame, screen-sized, RGB with 8 bits per channel, rows from the top. False (and
    // `out` untouched) before the first frame.
    virtual bool capture(PixelImage& out) = 0;
    virtual std::uint64_t framesRendered() const = 0;
    // How large its labels come out (the estimate unless the renderer draws with a font of its own).
    virtual const TextMetrics& textMetrics() const { return estimate_; }

    // Running cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);

  private:
    std::vector<Camera*> cameras_;
    EstimatedTextMetrics estimate_;
};

}  // namespace engine
