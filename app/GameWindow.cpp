/*
 * Opens an SDL window with its GL renderer, lends the parts the engine needs, then feeds it input
 * and paces its frames. Callers take the renderer and platform first, build the engine from them,
 * and attach it afterwards. From then on each frame pumps events and waits for the next step. The
 * renderer and the platform share one toast.
 */
#include "app/GameWindow.h"

#include "app/SimulatedAdverts.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/net/PlatformServices.h"
#include "platform/sdl/DesktopPlatform.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "scenes/GameIcon.h"

#include <algorithm>
#include <thread>

namespace {
constexpr float kLongestStep = 0.1f;
constexpr int kIconPixels = 64;  // desktops scale the window's icon down as they need
}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const std::string& fontPath, std::string& error, int samples,
                                             const engine::WindowOptions& options) {
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open(options, error);
    if (!window) return nullptr;
    window->setIcon(scenes::drawGameIcon(kIconPixels));
    // The swap callback keeps this plain pointer, which stays valid when the unique_ptr is moved
    // into the GameWindow, as the window object itself does not move.
    engine::SdlWindow* shown = window.get();
    std::unique_ptr<engine::GlRenderer> renderer =
        engine::GlRenderer::create([shown] { shown->swap(); }, fontPath, error, samples);
    if (!renderer) return nullptr;
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(window), std::move(renderer)));
}

GameWindow::GameWindow(std::unique_ptr<engine::SdlWindow> window,
                       std::unique_ptr<engine::GlRenderer> renderer)
    : window_(std::move(window)),
      ownedRenderer_(std::move(renderer)),
      renderer_(ownedRenderer_.get()),
      toast_(std::make_shared<engine::Toast>()),
      lastFrame_(std::chrono::steady_clock::now()) {
    renderer_->setToast(toast_);
}

// Defined here because the header only forward-declares GlRenderer, and unique_ptr needs the
// complete type to delete it.
GameWindow::~GameWindow() = default;

std::unique_ptr<engine::Renderer> GameWindow::takeRenderer() {
    // Only ownership leaves; renderer_ still points at the object, so attach() works as long as
    // the new owner keeps it alive. A second call returns null.
    return std::move(ownedRenderer_);
}

std::unique_ptr<engine::PlatformServices> GameWindow::makePlatform() const {
    return std::make_unique<engine::DesktopPlatform>(toast_);
}

engine::Display GameWindow::display() const {
    return window_->drawableSize();
}

void GameWindow::attach(engine::Engine& engine) {
    window_->attach(engine);
    renderer_->setAdSource([] { return runningAdService(); });
    engine::GlRenderer* renderer = renderer_;
    // The filter holds the engine by reference and the renderer by plain pointer, so both must
    // outlive any press delivered through this window.
    window_->input()->setPressFilter([renderer, &engine](engine::Vec2 point) {
        return renderer->adOverlay().press(point, engine.display());
    });
}

void GameWindow::pumpEvents() {
    window_->pumpEvents();
}

float GameWindow::waitForNextFrame(int targetFrameRate) {
    using Clock = std::chrono::steady_clock;
    if (!window_->hasVsync()) {
        const int rate = targetFrameRate > 0 ? targetFrameRate : 60;
        // At 50 frames a second the slot is 20 ms after the previous frame. If 25 ms have already
        // passed, sleep_until returns at once and the step is 0.025.
        const auto slot = lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / rate));
        std::this_thread::sleep_until(slot);
    }
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - lastFrame_).count();
    // Takes the unclamped time, so after a 0.5 s stall the step is 0.1 and the other 0.4 s are
    // dropped, not carried into later frames.
    lastFrame_ = now;
    return std::clamp(seconds, 0.0f, kLongestStep);
}
