// The engine semantics the game relies on: lifecycle order, frame tasks and their waits, task death
// with the owner, cloning with remapped references, scene loads and objects kept alive.
#include "platform/core/Renderer.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The fixed frame time of these tests. Waits are counted in such frames: 0.3 s is 18 of them and
// 0.5 s is 30.
constexpr float kFrame = 1.0f / 60.0f;

// One list shared by all recorders of a test, so that the order of hooks across objects can be
// compared as a whole.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// Writes each lifecycle hook to the journal as "tag.hook". It does nothing else, so the journal
// shows what the engine calls and when.
class Recorder : public Component {
  public:
    Recorder(Journal* journal, std::string tag, int order)
        : journal(journal), tag(std::move(tag)), order(order) {}
    // Not owned. The hooks also run while the engine shuts down, so the journal has to be declared
    // before the engine and destroyed after it.
    Journal* journal;
    std::string tag;
    int order;
    // Lower values come first in start and update: -10 runs before 0.
    int executionOrder() const override { return order; }

  protected:
    void awake() override { journal->add(tag + ".awake"); }
    void onEnable() override { journal->add(tag + ".enable"); }
    void start() override { journal->add(tag + ".start"); }
    void update() override { journal->add(tag + ".update"); }
    void lateUpdate() override { journal->add(tag + ".late"); }
    void onDisable() override { journal->add(tag + ".disable"); }
    void onDestroy() override { journal->add(tag + ".destroy"); }
};

Recorder* addRecorder(GameObject& object, Journal& journal, std::string tag, int order = 0) {
    return object.addComponent<Recorder>(&journal, std::move(tag), order);
}

// Drops the lines that end in the suffix and keeps the others in order, so that a test can leave
// out a hook it is not about. A line shorter than the suffix cannot match and is kept.
std::vector<std::string> without(const std::vector<std::string>& lines, const std::string& suffix) {
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        if (line.size() < suffix.size() ||
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
            kept.push_back(line);
    }
    return kept;
}

}  // namespace

TEST(EngineLifecycle, BuildWakesEverythingAfterWiringThenStartsByExecutionOrder) {
    Journal journal;  // outlives the engine, whose shutdown runs the hooks
    StandardEngine engine;
    {
        // While the scope is open, no hook runs. Closing it at the end of the block wakes the
        // objects, so components can be wired to each other before any awake() reads those links.
        World::BuildScope build(engine.world());
        GameObject* manager = engine.world().createObject("Manager");
        addRecorder(*manager, journal, "manager", 0);
        GameObject* gun = engine.world().createObject("Gun");
        addRecorder(*gun, journal, "gun", -10);
        EXPECT_TRUE(journal.lines.empty()) << "hooks wait until the build closes";
    }
    // Waking goes object by object in the order of creation, awake then enable. The gun's order of
    // -10 has no say here.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"manager.awake", "manager.enable", "gun.awake", "gun.enable"}));
    journal.lines.clear();
    engine.runFrame(kFrame);
    // Here the execution order counts: the gun starts and updates before the manager, though it
    // was created later, and both have started before either updates.
    EXPECT_EQ(without(journal.lines, ".late"),
              (std::vector<std::string>{"gun.start", "manager.start", "gun.update", "manager.update"}));
}

TEST(EngineLifecycle, DisablingAParentRunsDescendantHooksAndInactiveObjectsWakeLater) {
    Journal journal;  // outlives the engine, whose shutdown runs the hooks
    StandardEngine engine;
    GameObject* parent = engine.world().createObject("Parent");
    GameObject* child = engine.world().createObject("Child", &parent->transform());
    GameObject* hidden = engine.world().createObject("Hidden", &parent->transform());
    // Switched off before its component is added, so the recorder does not wake with it. The
    // child, outside any build scope, wakes at once.
    hidden->setActive(false);
    addRecorder(*child, journal, "child");
    addRecorder(*hidden, journal, "hidden");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child.awake", "child.enable"}));

    journal.lines.clear();
    parent->setActive(false);
    // The hidden object was already inactive, so it has nothing to disable.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child.disable"}));
    // The object's own flag stays as it was set; only the state taken together with its parents
    // changes. That flag is what brings the child back when the parent returns.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    journal.lines.clear();
    parent->setActive(true);
    hidden->setActive(true);
    // The child is enabled again without a second awake, since an object wakes once. The hidden
    // one wakes late, the first time it becomes active.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child.enable", "hidden.awake", "hidden.enable"}));
}

TEST(EngineLifecycle, DestroyIsImmediateAndASecondDestroyIsHarmless) {
    Journal journal;  // outlives the engine, whose shutdown runs the hooks
    StandardEngine engine;
    GameObject* object = engine.world().createObject("Doomed");
    GameObject* child = engine.world().createObject("Child", &object->transform());
    addRecorder(*object, journal, "doomed");
    addRecorder(*child, journal, "child");
    journal.lines.clear();
    engine.world().destroy(object);
    // The whole subtree is disabled first and destroyed after that, parent before child in both
    // passes, so every onDisable still finds the tree undestroyed.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"doomed.disable", "child.disable", "doomed.destroy",
                                                       "child.destroy"}));
    // A destroyed object is no longer found by name, even though its memory lasts until the end of
    // the frame.
    EXPECT_EQ(engine.world().find("Doomed"), nullptr);
    EXPECT_TRUE(object->isDestroyed());  // still readable until the frame ends
    // The second call meets an object that is already marked and must not run the hooks again. The
    // frame that follows frees both objects.
    engine.world().destroy(object);
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.world().objectCount(), 0u);
}

TEST(EngineLifecycle, AnEngineThatShutsDownRunsTheHooksOfEveryObjectKeptOrNot) {
    Journal journal;
    {
        StandardEngine engine;
        GameObject* kept = engine.world().createObject("Kept");
        addRecorder(*kept, journal, "kept");
        // Being kept alive over scene loads does not spare an object from the engine's shutdown.
        engine.world().dontDestroyOnLoad(kept);
        GameObject* inactive = engine.world().createObject("Inactive");
        addRecorder(*inactive, journal, "inactive");
        // Disabled before the journal is cleared, so that at shutdown this object has a destroy
        // line and no disable line.
        inactive->setActive(false);
        addRecorder(*engine.world().createObject("Scene"), journal, "scene");
        engine.runFrame(kFrame);
        journal.lines.clear();
    }
    std::vector<std::string> hooks = journal.lines;
    // Sorted because the test promises which hooks run at shutdown, not in what order the objects
    // go.
    std::sort(hooks.begin(), hooks.end());
    EXPECT_EQ(hooks, (std::vector<std::string>{"inactive.destroy", "kept.destroy", "kept.disable",
                                               "scene.destroy", "scene.disable"}));
}

// --- frame tasks -------------------------------------------------------------------------------------

namespace {

class Stepper : public Component {
  public:
    std::vector<std::string> steps;
    // Passes through one wait of each kind and notes the counter that suits it: the frame count,
    // the physics step count or the number of frames drawn.
    Task CRWaits() {
        steps.push_back("begin@" + std::to_string(engine().clock().frameCount()));
        co_await nextFrame();
        steps.push_back("frame@" + std::to_string(engine().clock().frameCount()));
        co_await waitSeconds(0.3);
        steps.push_back("0.3s@" + std::to_string(engine().clock().frameCount()));
        co_await waitSeconds(0.0);
        steps.push_back("0s@" + std::to_string(engine().clock().frameCount()));
        co_await nextPhysicsStep();
        steps.push_back("physics@" + std::to_string(engine().clock().physicsStepCount()));
        co_await endOfFrame();
        steps.push_back("end@" + std::to_string(engine().renderer().framesRendered()));
    }
    // Never returns, so it ends only when the engine ends it. Each resumption adds one to the
    // counter, which shows whether the task still lives.
    Task CRCounting(int* counter) {
        for (;;) {
            ++*counter;
            co_await nextFrame();
        }
    }
    Task CRRealTime(bool* done) {
        co_await waitRealSeconds(0.5);
        *done = true;
    }
};

}  // namespace

TEST(FrameTask, EveryWaitKindResumesWhenItShould) {
    StandardEngine engine;
    auto* stepper = engine.world().createObject("Stepper")->addComponent<Stepper>();
    engine.runFrame(kFrame);  // frame 1
    stepper->startTask(stepper->CRWaits());
    ASSERT_EQ(stepper->steps, std::vector<std::string>{"begin@1"}) << "the first step runs at once";
    engine.runFrame(kFrame);  // frame 2
    EXPECT_EQ(stepper->steps.back(), "frame@2");
    // The wait began in frame 2 and lasts 18 frames. After 17 more the count is 19 and the task
    // must still be waiting; frame 20 resumes it.
    for (int i = 0; i < 17; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(stepper->steps.back(), "frame@2") << "0.3 s is 18 frames of 1/60 s";
    engine.runFrame(kFrame);  // frame 20
    EXPECT_EQ(stepper->steps.back(), "0.3s@20");
    engine.runFrame(kFrame);
    EXPECT_EQ(stepper->steps.back(), "0s@21") << "a zero wait still waits for the next frame";
    // A frame need not contain a physics step, so frames are run until the step count moves.
    const auto stepsBefore = engine.clock().physicsStepCount();
    while (engine.clock().physicsStepCount() == stepsBefore) engine.runFrame(kFrame);
    ASSERT_GE(stepper->steps.size(), 6u);
    // The task resumes at the very first step after it began to wait, which is one more than the
    // count noted before.
    EXPECT_EQ(stepper->steps[4], "physics@" + std::to_string(stepsBefore + 1));
    EXPECT_EQ(stepper->steps[5], "end@" + std::to_string(engine.renderer().framesRendered()))
        << "the end-of-frame wait resumes after that same frame was drawn";
}

TEST(FrameTask, RealTimeWaitIgnoresTheTimeScale) {
    StandardEngine engine;
    auto* stepper = engine.world().createObject("Stepper")->addComponent<Stepper>();
    // With a scale of zero, the game's time stands still, so a scaled wait would never end.
    engine.clock().setTimeScale(0.0f);
    bool done = false;
    engine.runFrame(kFrame);
    stepper->startTask(stepper->CRRealTime(&done));
    // 0.5 s is 30 frames: after 29 the task still waits, and the next one ends it.
    for (int i = 0; i < 29; ++i) engine.runFrame(kFrame);
    EXPECT_FALSE(done);
    engine.runFrame(kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine.clock().time(), 0.0);
}

TEST(FrameTask, DiesWithItsOwnerAndIsRefusedOnAnInactiveOne) {
    StandardEngine engine;
    GameObject* object = engine.world().createObject("Owner");
    auto* stepper = object->addComponent<Stepper>();
    int counter = 0;
    stepper->startTask(stepper->CRCounting(&counter));
    engine.runFrame(kFrame);
    // One count at once when the task starts and one more in the frame.
    EXPECT_EQ(counter, 2);
    object->setActive(false);
    engine.runFrame(kFrame);
    EXPECT_EQ(counter, 2) << "disabling the owner ends its tasks";
    // The body does not run before the task is accepted: the refused one leaves the counter at 2.
    EXPECT_FALSE(stepper->startTask(stepper->CRCounting(&counter)));
    EXPECT_EQ(counter, 2);
    object->setActive(true);
    stepper->startTask(stepper->CRCounting(&counter));
    // The new task counts once at its start. The old one does not come back with the owner, or the
    // later counts would rise faster.
    EXPECT_EQ(counter, 3);
    engine.world().destroy(object);
    engine.runFrame(kFrame);
    EXPECT_EQ(counter, 3);
    // The ended tasks must also leave the scheduler and not just stop counting.
    EXPECT_EQ(engine.tasks().runningCount(), 0u);
}

namespace {
// Counts how far the task gets after it has disabled its own object: up to the next wait, and no
// further.
class SelfDisabler : public Component {
  public:
    int stepsAfterDisable = 0;
    Task CRDisableSelf() {
        gameObject().setActive(false);
        ++stepsAfterDisable;  // runs on to the next wait, as in mainstream engines
        co_await nextFrame();
        ++stepsAfterDisable;
    }
};

class Caller : public Component {
  public:
    std::vector<double> calls;
    // Answers to one name, and returns false for any other to say that it was not handled. The
    // time of each call is kept so that a test can check when it came.
    bool callByName(std::string_view name) override {
        if (name != "Ping") return false;
        calls.push_back(engine().clock().time());
        return true;
    }
};
}  // namespace

TEST(FrameTask, ATaskThatDisablesItsOwnerEndsAtItsNextWait) {
    StandardEngine engine;
    auto* disabler = engine.world().createObject("Self")->addComponent<SelfDisabler>();
    disabler->startTask(disabler->CRDisableSelf());
    // Several frames, so that a task wrongly kept alive would have the chance to count a second
    // time.
    for (int i = 0; i < 3; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(disabler->stepsAfterDisable, 1);
}

TEST(FrameTask, DelayedCallByNameFiresOnceAfterScaledTimeAndDiesWithItsOwner) {
    StandardEngine engine;
    GameObject* object = engine.world().createObject("Caller");
    auto* caller = object->addComponent<Caller>();
    // 0.75 s is 45 frames, so the call is still pending after the 44 frames below and fires in the
    // next.
    caller->invoke("Ping", 0.75f);
    engine.runFor(0.73, kFrame);  // 44 frames: 0.733 s
    EXPECT_TRUE(caller->calls.empty());
    engine.runFor(0.1, kFrame);
    ASSERT_EQ(caller->calls.size(), 1u);
    // The call comes in frame 45, at 45 / 60 = 0.75 s. The small tolerance covers the rounding of
    // the added frame times.
    EXPECT_NEAR(caller->calls[0], 0.75, 1e-6);

    caller->invoke("Ping", 0.5f);
    engine.world().destroy(object);
    engine.runFor(1.0, kFrame);  // would crash or fire if the call outlived its owner
    SUCCEED();
}

// --- templates ---------------------------------------------------------------------------------------

namespace {
class Barrel : public Component {};
// Holds a reference to a component on a child object and a plain number: a clone has to redirect
// the first and copy the second.
class Gun : public Component {
  public:
    Barrel* barrel = nullptr;
    int kick = 0;
};
}  // namespace

TEST(Template, CloneRemapsInternalReferencesAndTakesPoseAndActiveFlag) {
    StandardEngine engine;
    // The function fills the template's root. The reference from the root to the muzzle lies
    // within the template, so it is one that cloning must redirect.
    GameObject* templ = engine.world().createTemplate("Gun", [](GameObject& root) {
        auto* gun = root.addComponent<Gun>();
        GameObject* muzzle = root.world().createObject("Muzzle", &root.transform());
        muzzle->transform().setLocalPosition({0, 0, 1});
        gun->barrel = muzzle->addComponent<Barrel>();
        gun->kick = 100;
    });
    // A template stays inactive, so it takes no part in the scene itself.
    EXPECT_FALSE(templ->activeSelf());
    GameObject* clone = engine.world().instantiate(*templ, {1, 0, 2}, quatFromEuler({0, 90, 0}));
    ASSERT_NE(clone, nullptr);
    auto* gun = clone->getComponent<Gun>();
    ASSERT_NE(gun->barrel, nullptr);
    // The clone's reference leads to the clone's own muzzle and not to the template's; otherwise
    // all clones would share one barrel.
    EXPECT_EQ(&gun->barrel->gameObject(), clone->findChild("Muzzle"));
    EXPECT_NE(gun->barrel, templ->getComponent<Gun>()->barrel);
    EXPECT_EQ(gun->kick, 100);
    const Vec3 muzzle = clone->findChild("Muzzle")->transform().position();
    // The muzzle sits one unit ahead of the root: turned to +x and moved to {1, 0, 2}, it ends up
    // at x 1 + 1 = 2, z 2.
    EXPECT_NEAR(muzzle.x, 2.0f, 1e-5f) << "forward turned by 90 degrees about y points along +x";
    EXPECT_NEAR(muzzle.z, 2.0f, 1e-5f);
    EXPECT_FALSE(clone->activeSelf()) << "a clone of an inactive template is inactive";
}

TEST(TransformHierarchy, ParentChangeKeepsWorldPoseAndSiblingOrderCanBeSet) {
    StandardEngine engine;
    GameObject* ring = engine.world().createObject("Ring");
    ring->transform().setPosition({0, -0.15f, 0});
    ring->transform().setEulerAngles({0, 45, 0});
    GameObject* coin = engine.world().createObject("Coin");
    coin->transform().setPosition({1, 0.35f, 2});
    coin->transform().setParent(&ring->transform());
    // Setting the parent rewrites the local pose so that the world pose stays. Without this, the
    // coin would jump by the ring's offset of -0.15 and turn by its 45 degrees.
    EXPECT_NEAR(glm::distance(coin->transform().position(), Vec3(1, 0.35f, 2)), 0.0f, 1e-5f);
    // A turn of 90 degrees about y. The ring stands at x 0, z 0, so the coin keeps its distance
    // from the axis, the square root of 1 + 4, about 2.236.
    ring->transform().setEulerAngles({0, 135, 0});
    const Vec3 turned = coin->transform().position();
    EXPECT_NEAR(glm::length(Vec2(turned.x, turned.z)), glm::length(Vec2(1, 2)), 1e-4f)
        << "turns with the ring";
    coin->transform().setParent(nullptr);
    // Leaving the parent also keeps the world pose: the coin stays where the ring had carried it.
    EXPECT_NEAR(glm::distance(coin->transform().position(), turned), 0.0f, 1e-5f);

    GameObject* a = engine.world().createObject("A", &ring->transform());
    GameObject* b = engine.world().createObject("B", &ring->transform());
    // B was added after A and moves in front of it; setting A's index to 0 below pushes B back
    // again.
    b->transform().setAsFirstSibling();
    EXPECT_EQ(ring->transform().child(0), &b->transform());
    a->transform().setSiblingIndex(0);
    EXPECT_EQ(ring->transform().child(0), &a->transform());
}

TEST(TransformHierarchy, EulerAnglesRoundTripAndGrowingYawTurnsClockwiseFromAbove) {
    // Yaw comes back within 0 to 360, so 270 does not return as -90.
    for (float yaw : {0.0f, 30.0f, 90.0f, 179.0f, 270.0f, 359.0f}) {
        const Vec3 back = eulerFromQuat(quatFromEuler({0, yaw, 0}));
        EXPECT_NEAR(back.y, yaw, 1e-3f);
    }
    // Three different angles at once, since an exchange of axes or of the order of rotation would
    // not show with yaw alone.
    const Vec3 e = eulerFromQuat(quatFromEuler({10, 20, 30}));
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
    const Vec3 forward = quatFromEuler({0, 90, 0}) * kWorldForward;
    EXPECT_NEAR(forward.x, 1.0f, 1e-6f);  // screen top turns to the screen's right: clockwise
}

// --- scenes ------------------------------------------------------------------------------------------

TEST(SceneFlow, LoadReplacesTheSceneBetweenFramesAndKeepsObjectsKeptAlive) {
    Journal journal;  // outlives the engine, whose shutdown runs the hooks
    StandardEngine engine;
    // The function runs when the scene is loaded and not when it is registered, so everything it
    // captures has to live as long as the engine can load scenes.
    engine.scenes().registerScene("First", [&](Engine& e) {
        addRecorder(*e.world().createObject("Local"), journal, "local");
        GameObject* keeper = e.world().createObject("Keeper");
        addRecorder(*keeper, journal, "keeper");
        e.world().dontDestroyOnLoad(keeper);
    });
    engine.scenes().registerScene(
        "Second", [&](Engine& e) { addRecorder(*e.world().createObject("Other"), journal, "other"); });
    // The request is only noted here; the scene appears while the next frame runs.
    ASSERT_TRUE(engine.scenes().loadScene("First"));
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    engine.runFrame(kFrame);
    engine.scenes().loadScene("Second");
    EXPECT_NE(engine.world().find("Local"), nullptr) << "the load waits for the end of the frame";
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
    // The local object went with its scene, while the keeper was exempted from the load and stands
    // beside the new scene's object.
    EXPECT_EQ(engine.world().find("Local"), nullptr);
    EXPECT_NE(engine.world().find("Keeper"), nullptr);
    EXPECT_NE(engine.world().find("Other"), nullptr);
    // An unknown name is refused at once, and the current scene stays as it is.
    EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
}

TEST(SceneFlow, AsyncLoadReportsProgressThenDone) {
    StandardEngine engine;
    engine.scenes().registerScene("Target", [](Engine& e) { e.world().createObject("Marker"); });
    engine.scenes().setAsyncLoadSeconds(0.3);
    auto operation = engine.scenes().loadSceneAsync("Target");
    // Starts below zero so that a first progress of 0 passes. From then on, the progress may stand
    // still but not fall.
    float last = -1.0f;
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failed test instead of an
    // endless loop.
    while (!operation->isDone() && frames < 100) {
        engine.runFrame(kFrame);
        ++frames;
        EXPECT_GE(operation->progress(), last);
        last = operation->progress();
    }
    EXPECT_TRUE(operation->isDone());
    // 0.3 s at 60 frames a second.
    EXPECT_EQ(frames, 18);
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_NE(engine.world().find("Marker"), nullptr);
    EXPECT_TRUE(engine.scenes().loadSceneAsync("Nowhere")->isDone())
        << "a refused load never leaves a waiter hanging";
}

namespace {
// A copy of a keep-the-first singleton: it removes its own object as soon as it wakes.
class SelfRemovingCopy : public Component {
  protected:
    void awake() override { engine().world().destroy(&gameObject()); }
};
class StartCounter : public Component {
  public:
    // Counted over all instances, because the copy is gone by the time the test looks. Being
    // static, it keeps its value between tests and has to be set to zero before use.
    static inline int starts = 0;

  protected:
    void start() override { ++starts; }
};
}  // namespace

TEST(SceneFlow, AnObjectThatRemovesItselfWhileItsSceneLoadsNeverStarts) {
    // Run under SPINSHOT_SANITIZE this also shows that no freed component is read afterwards.
    StandardEngine engine;
    engine.scenes().registerScene("WithCopy", [](Engine& e) {
        GameObject* copy = e.world().createObject("Copy");
        // Added before the counter on the same object, so the removal takes place while that
        // counter has not started yet.
        copy->addComponent<SelfRemovingCopy>();
        copy->addComponent<StartCounter>();
        e.world().createObject("Keeper")->addComponent<StartCounter>();
    });
    StartCounter::starts = 0;
    engine.scenes().loadScene("WithCopy");
    for (int i = 0; i < 3; ++i) engine.runFrame(kFrame);
    // Only the keeper's counter started; a second start would come from the object that removed
    // itself.
    EXPECT_EQ(StartCounter::starts, 1);
    EXPECT_EQ(engine.world().find("Copy"), nullptr);
}

namespace {
class LoadWatcher : public Component {
  public:
    std::uint64_t resumedAtFrame = 0;
    bool sceneWasLoaded = false;
    // The operation is passed by value, so the suspended task holds a share of it and it outlives
    // the caller's own pointer.
    Task CRWaitForLoad(std::shared_ptr<AsyncOperation> load) {
        co_await waitUntilDone(load);
        resumedAtFrame = engine().clock().frameCount();
        // Looks for an object of the new scene at the moment of resuming, which shows that the
        // scene is complete by then.
        sceneWasLoaded = engine().world().find("Marker") != nullptr;
    }
};
}  // namespace

TEST(FrameTask, AnAsyncWaitResumesOnTheFrameAfterTheOperationIsDone) {
    StandardEngine engine;
    engine.scenes().registerScene("Target", [](Engine& e) { e.world().createObject("Marker"); });
    engine.scenes().setAsyncLoadSeconds(0.1);
    GameObject* keeper = engine.world().createObject("Keeper");
    engine.world().dontDestroyOnLoad(keeper);  // the waiting task must outlive the scene it replaces
    auto* watcher = keeper->addComponent<LoadWatcher>();
    auto load = engine.scenes().loadSceneAsync("Target");
    watcher->startTask(watcher->CRWaitForLoad(load));
    std::uint64_t doneAtFrame = 0;
    // Ends as soon as the task has resumed. The load of 0.1 s takes about six frames, so 20 leave
    // room and still end the loop if it never does.
    for (int i = 0; i < 20 && watcher->resumedAtFrame == 0; ++i) {
        engine.runFrame(kFrame);
        // Notes the first frame after which the load counts as done, and keeps it while the loop
        // goes on.
        if (load->isDone() && doneAtFrame == 0) doneAtFrame = engine.clock().frameCount();
    }
    ASSERT_NE(doneAtFrame, 0u);
    // The task is not resumed within the frame that completes the load but in the following one.
    EXPECT_EQ(watcher->resumedAtFrame, doneAtFrame + 1);
    EXPECT_TRUE(watcher->sceneWasLoaded);
}
