// An engine exists only whole: built by its assembler with every frame system, never half-made by
// hand (a directly built engine once had no UI or physics and crashed in its first frame).
#include "platform/base/Settings.h"
#include "platform/base/WallClock.h"
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHaptics.h"
#include "platform/headless/HeadlessHttpClient.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

using namespace engine;

namespace {

// Builds a new set on each call, because the engine takes ownership of the backends it is given
// and a set serves one engine.
EngineBackends everyBackend() {
    EngineBackends backends;
    backends.settings = std::make_unique<Settings>();
    backends.renderer = createHeadlessRenderer();
    backends.audio = createHeadlessAudio();
    backends.preferences = std::make_unique<MemoryPreferenceStore>();
    backends.http = std::make_unique<HeadlessHttpClient>();
    backends.resources = std::make_unique<DirectoryResources>(SPINSHOT_ASSETS_DIR);
    backends.wallClock = std::make_unique<SystemWallClock>();
    backends.platform = createHeadlessPlatform();
    backends.haptics = createHeadlessHaptics();
    return backends;
}

// An assembler of its own, to hand the engine whichever systems a case gives.
class HandAssembledEngine : public Engine {
  public:
    // Hands the maker on unchecked, even a null one, so that the engine's own constructor has to
    // refuse it.
    explicit HandAssembledEngine(FrameSystemsMaker make) : Engine(everyBackend(), make) {}
};

// The complete pair, from which the two makers below take one system away.
FrameSystems both(Engine& engine) {
    return FrameSystems::of(std::make_unique<UiEventSystem>(engine),
                            std::make_unique<PhysicsSystem>(createBox2dPhysicsWorld()));
}
FrameSystems uiOnly(Engine& engine) {
    FrameSystems systems = both(engine);
    // The owning pointer and the plain pointer to the same system are cleared together. Resetting
    // the owner alone would leave the plain pointer set to a destroyed object, and the engine
    // would not see the system as missing.
    systems.physics.reset();
    systems.physicsSystem = nullptr;
    return systems;
}
FrameSystems physicsOnly(Engine& engine) {
    FrameSystems systems = both(engine);
    systems.ui.reset();
    systems.uiEvents = nullptr;
    return systems;
}

}  // namespace

TEST(EngineAssembly, NoCodeBuildsAnEngineWithoutItsAssembler) {
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // argument. A constructor that is not public counts as not constructible here, so this also
    // holds when the constructor exists for derived classes.
    EXPECT_FALSE((std::is_constructible_v<Engine, EngineBackends>));
    EXPECT_FALSE((std::is_constructible_v<Engine, EngineBackends, FrameSystemsMaker>));
    EXPECT_TRUE((std::is_constructible_v<StandardEngine, EngineBackends>));
}

TEST(EngineAssembly, AnEngineMissingAFrameSystemRefusesToBeBuilt) {
    // A null maker stands for an engine whose assembler offers nothing; the other two each lack
    // one system.
    const struct {
        const char* name;
        FrameSystemsMaker make;
    } cases[] = {{"no systems at all", nullptr}, {"no physics", uiOnly}, {"no UI", physicsOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The exception has to come from the constructor, before any frame is run.
        EXPECT_THROW(HandAssembledEngine{c.make}, std::invalid_argument);
    }
}

TEST(EngineAssembly, AnEngineWithEverySystemRunsFrames) {
    HandAssembledEngine engine(both);
    // Two frames, so that the systems are also run on the state that the first frame left behind.
    engine.runFrame(1.0f / 60.0f);
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.clock().frameCount(), 2u);
}
