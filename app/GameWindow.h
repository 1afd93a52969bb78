#pragma once
// The app in a window: the SDL window with its GL ES renderer, the advert overlay wired to the running
// ad service, and the pace of real-time frames.
#include "platform/core/Engine.h"
#include "platform/sdl/SdlWindow.h"

#include <chrono>
#include <memory>
#include <string>

namespace engine {
class GlRenderer;
class PlatformServices;
class Renderer;
class SdlWindow;
class Toast;
}  // namespace engine

class GameWindow {
  public:
    // Labels are drawn with the TrueType font at `fontPath`. Null, with one line in `error`, when there
    // is no display or no GL ES 3 context. `samples`: the renderer's multisampling (see GlRenderer::create).
    // `options`: its size (or the phone shape that fits the screen) and whether it fills the screen.
    static std::unique_ptr<GameWindow> open(const std::string& fontPath, std::string& error, int samples,
                                            const engine::WindowOptions& options = {});
    ~GameWindow();

    // The renderer for the engine's backends (once), and the display size to start with.
    std::unique_ptr<engine::Renderer> takeRenderer();
    // The desktop's platform services, whose share sheet shows its toast in this window.
    std::unique_ptr<engine::PlatformServices> makePlatform() const;
    engine::Display display() const;
    // Events go to `engine` from now on; the engine must be made with takeRenderer()'s renderer.
    void attach(engine::Engine& engine);

    void pumpEvents();
    // Seconds of real time since the previous frame (at most 0.1, so a stall is not one huge step),
    // after waiting for the frame rate's next slot when the screen's refresh does not pace the loop.
    float waitForNextFrame(int targetFrameRate);

  private:
    GameWindow(std::unique_ptr<engine::SdlWindow> window, std::unique_ptr<engine::GlRenderer> renderer);

    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::GlRenderer> ownedRenderer_;
    engine::GlRenderer* renderer_;
    std::shared_ptr<engine::Toast> toast_;
    std::chrono::steady_clock::time_point lastFrame_;
};
