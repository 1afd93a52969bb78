/*
 * Assembles the engine from the backends it is given, filling each empty slot with a default, and
 * drives the frame loop over them. A frame turns real time into some number of fixed steps
 * followed by one variable update, then ends with housekeeping in betweenFrames. Pausing stops
 * runFrame at its first line, so game time, tasks and housekeeping all halt together. Preferences
 * are flushed on entering a pause and on destruction.
 */
#include "platform/Engine.h"

#include "platform/AudioBackend.h"
#include "platform/HttpClient.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/PhysicsSystem.h"
#include "platform/PhysicsWorld.h"
#include "platform/PlatformServices.h"
#include "platform/PreferenceStore.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "platform/UiEventSystem.h"
#include "platform/WallClock.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"

namespace engine {

namespace {

// Takes a factory rather than a finished default, so that no curl client, for instance, is built
// when the caller brings its own.
template <class T, class Make>
std::unique_ptr<T> orDefault(std::unique_ptr<T> given, Make make) {
    return given ? std::move(given) : make();
}

HttpSettings httpSettingsFrom(const Settings& settings) {
    HttpSettings http;
    http.connectTimeoutSeconds = settings.getDouble("http.connectTimeoutSeconds", http.connectTimeoutSeconds);
    http.totalTimeoutSeconds = settings.getDouble("http.totalTimeoutSeconds", http.totalTimeoutSeconds);
    http.maxBodyBytes =
        static_cast<std::size_t>(settings.getInt("http.maxBodyBytes", static_cast<int>(http.maxBodyBytes)));
    return http;
}

}  // namespace

// Defined here because the header only forward-declares the backend types, and unique_ptr needs
// the complete type to delete its object.
EngineBackends::EngineBackends() = default;
EngineBackends::~EngineBackends() = default;
EngineBackends::EngineBackends(EngineBackends&&) noexcept = default;
EngineBackends& EngineBackends::operator=(EngineBackends&&) noexcept = default;

// Members are initialised in the order the header declares them, whatever the order here.
// settings_ must stay ahead of http_, whose default reads it, and clock_ ahead of tasks_.
// Destruction runs in reverse, so scenes, UI and world go while physics and the backends still
// exist.
Engine::Engine(EngineBackends backends)
    : random_(backends.seed),
      settings_(orDefault(std::move(backends.settings), [] { return std::make_unique<Settings>(); })),
      renderer_(orDefault(std::move(backends.renderer), [] { return createHeadlessRenderer(); })),
      audio_(orDefault(std::move(backends.audio), [] { return createHeadlessAudio(); })),
      preferences_(orDefault(std::move(backends.preferences),
                             [] { return std::make_unique<MemoryPreferenceStore>(); })),
      http_(orDefault(std::move(backends.http),
                      [this] { return std::make_unique<CurlHttpClient>(httpSettingsFrom(*settings_)); })),
      resources_(orDefault(std::move(backends.resources),
                           [] { return std::make_unique<DirectoryResources>(SPINSHOT_ASSETS_DIR); })),
      wallClock_(
          orDefault(std::move(backends.wallClock), [] { return std::make_unique<SystemWallClock>(); })),
      platform_(orDefault(std::move(backends.platform), [] { return createHeadlessPlatform(); })),
      display_(backends.display),
      tasks_(clock_),
      physics_(std::make_unique<PhysicsSystem>(
          orDefault(std::move(backends.physics), [] { return createBox2dPhysicsWorld(); }))),
      world_(*this),
      ui_(std::make_unique<UiEventSystem>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)) {}

Engine::~Engine() {
    preferences_->flush();
}

void Engine::runFrame(float realSeconds) {
    if (paused_) return;
    input_.beginFrame();
    ui_->processInput(input_);

    // May be zero or several: from an empty accumulator, 0.05 s at time scale 1 gives two steps of
    // 0.02 s and leaves 0.01 s for later.
    const int steps = clock_.beginFrame(realSeconds);
    for (int i = 0; i < steps; ++i) {
        world_.fixedUpdatePhase();
        physics_->step(FrameClock::kFixedStepSeconds);
        // Counted before the waiting tasks resume, so they find this step already included.
        clock_.countPhysicsStep();
        tasks_.afterPhysicsStep();
    }

    world_.startPhase();
    world_.updatePhase();
    tasks_.taskPhase();

    // Runs after the tasks, so that it can react to what they moved before the picture is drawn.
    world_.lateUpdatePhase();
    renderer_->render(*this);
    tasks_.endOfFramePhase();

    // Housekeeping gets unscaled time, so the preference store's schedule keeps running at time
    // scale 0.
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
    // The small tolerance absorbs rounding: fifty frames of 0.02f can add up to just under 1 s and
    // would otherwise cost an extra frame. The engine must not be paused here, as the clock would
    // not advance.
    const double end = clock_.time() + seconds - 1e-6;
    while (clock_.time() < end && !quitRequested_) runFrame(frameSeconds);
}

void Engine::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    audio_->setPaused(paused);
    // tick does not run during a pause, so unsaved changes would otherwise wait until the game
    // resumes.
    if (paused) preferences_->flush();
}

}  // namespace engine
