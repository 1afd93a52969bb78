#pragma once
// The engine: one frame loop over the world, its frame tasks and the platform services.
//
// One frame (runFrame):
//  1. input: queued pointer events become this frame's input; the clock advances by the frame's time;
//     the UI event system sees the input (so whatever a press starts runs on this frame's time);
//  2. fixed steps: while the accumulator holds 0.02 s: fixedUpdate(), one physics step, then the
//     tasks waiting for the physics step;
//  3. start() of components enabled since the last frame, then update() of every running component;
//  4. frame tasks (next frame, seconds, real seconds, async) in start order; due delayed calls;
//  5. lateUpdate(); the renderer draws; tasks waiting for the end of the frame resume;
//  6. between frames: a requested scene load, freeing destroyed objects, the preference store's
//     commit schedule, HTTP polling, the audio backend's housekeeping.
// Backends are chosen once, by whoever makes the engine (app/, or a test fixture through
// platform/factory): the core never builds one.
#include "platform/base/Event.h"
#include "platform/base/Random.h"
#include "platform/core/FrameClock.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Input.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/World.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioBackend;
class Haptics;
class HttpClient;
class PhysicsSystem;
class PlatformServices;
class PreferenceStore;
class Renderer;
class Resources;
class SceneManager;
class Settings;
class UiEventSystem;
class WallClock;

// Screen size in pixels (origin bottom left, as pointer positions).
struct Display {
    int width = 720;
    int height = 1280;
};

// Every backend the engine runs on; the engine refuses to start without one of them.
struct EngineBackends {
    EngineBackends();
    ~EngineBackends();
    EngineBackends(EngineBackends&&) noexcept;
    EngineBackends& operator=(EngineBackends&&) noexcept;

    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<WallClock> wallClock;
    std::unique_ptr<PlatformServices> platform;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Settings> settings;
    std::uint64_t seed = 0;
    Display display;
};

class Engine;

// The systems of modules above the core that every frame steps: the UI's events and physics. Whoever
// assembles the engine makes them for it (the UI's event system serves the engine it is made for).
struct FrameSystems {
    std::unique_ptr<FrameSystem> ui;
    UiEventSystem* uiEvents = nullptr;  // `ui` by its own type
    std::unique_ptr<FrameSystem> physics;
    PhysicsSystem* physicsSystem = nullptr;  // `physics` by its own type

    template <class Ui, class Physics>
    static FrameSystems of(std::unique_ptr<Ui> ui, std::unique_ptr<Physics> physics) {
        FrameSystems systems;
        systems.uiEvents = ui.get();
        systems.physicsSystem = physics.get();
        systems.ui = std::move(ui);
        systems.physics = std::move(physics);
        return systems;
    }
};
using FrameSystemsMaker = FrameSystems (*)(Engine&);

// Built only by an assembler (platform/factory's StandardEngine), which hands in every backend and the
// frame systems: an engine without one of them refuses to be built rather than fail in a frame.
class Engine {
  public:
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame that lasted `realSeconds` (scaled time advances by that times the time scale).
    void runFrame(float realSeconds);
    // Runs whole frames of `frameSeconds` until at least `seconds` of scaled time have passed.
    void runFor(double seconds, float frameSeconds);

    FrameClock& clock() { return clock_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    TaskScheduler& tasks() { return tasks_; }
    World& world() { return world_; }
    SceneManager& scenes() { return *scenes_; }
    PhysicsSystem& physics() { return *physics_; }
    UiEventSystem& ui() { return *ui_; }
    Renderer& renderer() { return *renderer_; }
    AudioBackend& audio() { return *audio_; }
    PreferenceStore& preferences() { return *preferences_; }
    HttpClient& http() { return *http_; }
    Resources& resources() { return *resources_; }
    WallClock& wallClock() { return *wallClock_; }
    PlatformServices& platform() { return *platform_; }
    Haptics& haptics() { return *haptics_; }
    const Settings& settings() const { return *settings_; }
    Display& display() { return display_; }

    // Ends the program's loop at the end of this frame (the window closed, a script said quit).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The app going to the background or losing focus: pause time and sound, make the save durable.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Raised with the new value whenever the pause changes, before any later frame runs: a level
    // opens its own pause when the window goes away.
    Event<bool>& pauseChanged() { return pauseChanged_; }

  protected:
    Engine(EngineBackends backends, FrameSystemsMaker makeSystems);

  private:
    void betweenFrames(float realSeconds);

    FrameClock clock_;
    Random random_;
    Input input_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<WallClock> wallClock_;
    std::unique_ptr<PlatformServices> platform_;
    std::unique_ptr<Haptics> haptics_;
    Display display_;
    TaskScheduler tasks_;
    std::unique_ptr<FrameSystem> physicsSystem_;  // outlives the world: colliders leave it as they die
    PhysicsSystem* physics_ = nullptr;
    World world_;
    std::unique_ptr<FrameSystem> uiSystem_;
    UiEventSystem* ui_ = nullptr;
    std::unique_ptr<SceneManager> scenes_;
    bool quitRequested_ = false;
    bool paused_ = false;
    Event<bool> pauseChanged_;
};

}  // namespace engine
