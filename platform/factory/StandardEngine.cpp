/*
 * Completes a set of backends before the Engine base is constructed from it. Slots the caller
 * filled pass through unchanged, empty ones get a default, and the base also receives a function
 * that makes the UI event system and the physics for a given engine.
 */
#include "platform/factory/StandardEngine.h"

#include "platform/base/Settings.h"
#include "platform/base/WallClock.h"
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHaptics.h"
#include "platform/headless/HeadlessHttpClient.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/UiEventSystem.h"

namespace engine {

namespace {

// The maker runs only for an empty slot, so a backend handed in costs no default object.
template <class T, class Make>
void fillIn(std::unique_ptr<T>& backend, Make make) {
    if (!backend) backend = make();
}

// Taken and returned by value, so ownership moves in and out; with all nine slots empty, all nine
// come back filled.
EngineBackends withHeadlessDefaults(EngineBackends backends) {
    fillIn(backends.settings, [] { return std::make_unique<Settings>(); });
    fillIn(backends.renderer, [] { return createHeadlessRenderer(); });
    fillIn(backends.audio, [] { return createHeadlessAudio(); });
    fillIn(backends.preferences, [] { return std::make_unique<MemoryPreferenceStore>(); });
    fillIn(backends.http, [] { return std::make_unique<HeadlessHttpClient>(); });
    fillIn(backends.resources, [] { return std::make_unique<DirectoryResources>(SPINSHOT_ASSETS_DIR); });
    fillIn(backends.wallClock, [] { return std::make_unique<SystemWallClock>(); });
    fillIn(backends.platform, [] { return createHeadlessPlatform(); });
    fillIn(backends.haptics, [] { return createHeadlessHaptics(); });
    return backends;
}

// Passed as a function because UiEventSystem needs the engine, which does not exist yet when the
// base's arguments are evaluated.
FrameSystems uiAndBox2dPhysics(Engine& engine) {
    return FrameSystems::of(std::make_unique<UiEventSystem>(engine),
                            std::make_unique<PhysicsSystem>(createBox2dPhysicsWorld()));
}

}  // namespace

StandardEngine::StandardEngine(EngineBackends backends)
    : Engine(withHeadlessDefaults(std::move(backends)), uiAndBox2dPhysics) {}

}  // namespace engine
