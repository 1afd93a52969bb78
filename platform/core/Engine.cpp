#include "platform/core/Engine.h"

#include "platform/base/Settings.h"
#include "platform/base/WallClock.h"
#include "platform/core/AudioBackend.h"
#include "platform/core/Haptics.h"
#include "platform/core/Renderer.h"
#include "platform/core/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PlatformServices.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Resources.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr double kPauseSaveWaitSeconds = 1.0;  // a locked save is not waited for longer

template <class T>
std::unique_ptr<T> required(std::unique_ptr<T> backend, const char* name) {
    if (!backend) throw std::invalid_argument(std::string("the engine needs a backend for ") + name);
    return backend;
}

}  // namespace

EngineBackends::EngineBackends() = default;
EngineBackends::~EngineBackends() = default;
EngineBackends::EngineBackends(EngineBackends&&) noexcept = default;
EngineBackends& EngineBackends::operator=(EngineBackends&&) noexcept = default;

Engine::Engine(EngineBackends backends, FrameSystemsMaker makeSystems)
    : random_(backends.seed),
      settings_(required(std::move(backends.settings), "settings")),
      renderer_(required(std::move(backends.renderer), "rendering")),
      audio_(required(std::move(backends.audio), "audio")),
      preferences_(required(std::move(backends.preferences), "preferences")),
      http_(required(std::move(backends.http), "HTTP")),
      resources_(required(std::move(backends.resources), "resources")),
      wallClock_(required(std::move(backends.wallClock), "the wall clock")),
      platform_(required(std::move(backends.platform), "platform services")),
      haptics_(required(std::move(backends.haptics), "haptics")),
      display_(backends.display),
      tasks_(clock_),
      world_(*this),
      scenes_(std::make_unique<SceneManager>(*this)) {
    FrameSystems systems = makeSystems ? makeSystems(*this) : FrameSystems{};
    if (!systems.ui || !systems.uiEvents || !systems.physics || !systems.physicsSystem) {
        throw std::invalid_argument("the engine needs its UI and physics frame systems");
    }
    uiSystem_ = std::move(systems.ui);
    ui_ = systems.uiEvents;
    physicsSystem_ = std::move(systems.physics);
    physics_ = systems.physicsSystem;
}

Engine::~Engine() {
    // The world winds down first, while every system its hooks may reach is still there, and what the
    // hooks write reaches the save.
    world_.shutdown();
    preferences_->flush();
}

void Engine::runFrame(float realSeconds) {
    if (paused_) return;
    input_.beginFrame();
    const int steps = clock_.beginFrame(realSeconds);
    // Presses are handled with this frame's time: a task a press starts takes its first step now and
    // its second in the next frame, like a task started by update().
    uiSystem_->processInput(input_);

    for (int i = 0; i < steps; ++i) {
        world_.fixedUpdatePhase();
        physicsSystem_->fixedStep(FrameClock::kFixedStepSeconds);
        clock_.countPhysicsStep();
        tasks_.afterPhysicsStep();
    }

    world_.startPhase();
    world_.updatePhase();
    tasks_.taskPhase();

    world_.lateUpdatePhase();
    renderer_->render(*this);
    tasks_.endOfFramePhase();

    betweenFrames(clock_.unscaledDeltaTime());
}

void Engine::betweenFrames(float realSeconds) {
    scenes_->processPendingLoads(realSeconds);
    world_.collectGarbage();
    preferences_->tick(realSeconds);
    http_->poll();
    audio_->update(realSeconds);
}

void Engine::runFor(double seconds, float frameSeconds) {
    const double end = clock_.time() + seconds - 1e-6;
    while (clock_.time() < end && !quitRequested_) runFrame(frameSeconds);
}

void Engine::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    audio_->setPaused(paused);
    if (paused) {
        // A phone may end a paused game without another word: the save is on the disk before this returns.
        preferences_->flush();
        preferences_->waitForAskedCommits(kPauseSaveWaitSeconds);
    }
    pauseChanged_.raise(paused);
}

}  // namespace engine
