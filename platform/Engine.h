#pragma once
// The engine: one frame loop over the world, its frame tasks and the platform services.
//
// One frame (runFrame):
//  1. input: queued pointer events become this frame's input; the UI event system sees them;
//  2. fixed steps: while the accumulator holds 0.02 s: fixedUpdate(), one physics step, then the
//     tasks waiting for the physics step;
//  3. start() of components enabled since the last frame, then update() of every running component;
//  4. frame tasks (next frame, seconds, real seconds, async) in start order; due delayed calls;
//  5. lateUpdate(); the renderer draws; tasks waiting for the end of the frame resume;
//  6. between frames: a requested scene load, freeing destroyed objects, the preference store's
//     commit schedule, HTTP polling, the audio backend's housekeeping.
// Backends are chosen once, when the engine is made (EngineBackends).
#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/TaskScheduler.h"
#include "platform/World.h"

#include <cstdint>
#include <memory>

namespace engine {

class AdService;
class AudioBackend;
class HttpClient;
class PhysicsSystem;
class PhysicsWorld;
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

struct EngineBackends {
    EngineBackends();
    ~EngineBackends();
    EngineBackends(EngineBackends&&) noexcept;
    EngineBackends& operator=(EngineBackends&&) noexcept;

    std::unique_ptr<Renderer> renderer;            // default: headless, draws nothing, records frames
    std::unique_ptr<AudioBackend> audio;           // default: headless, records calls
    std::unique_ptr<PhysicsWorld> physics;         // default: Box2D
    std::unique_ptr<PreferenceStore> preferences;  // default: in memory
    std::unique_ptr<HttpClient> http;              // default: libcurl with the settings' time-outs
    std::unique_ptr<Resources> resources;          // default: the assets folder
    std::unique_ptr<WallClock> wallClock;          // default: the system's local time
    std::unique_ptr<PlatformServices> platform;    // default: headless (records URLs and shares)
    std::unique_ptr<Settings> settings;            // default: empty
    std::uint64_t seed = 0;
    Display display;
};

class Engine {
  public:
    explicit Engine(EngineBackends backends = {});
    ~Engine();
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
    const Settings& settings() const { return *settings_; }
    Display& display() { return display_; }

    // Ends the program's loop at the end of this frame (the window closed, a script said quit).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The app going to the background or losing focus: pause time and sound, make the save durable.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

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
    Display display_;
    TaskScheduler tasks_;
    std::unique_ptr<PhysicsSystem> physics_;
    World world_;
    std::unique_ptr<UiEventSystem> ui_;
    std::unique_ptr<SceneManager> scenes_;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
