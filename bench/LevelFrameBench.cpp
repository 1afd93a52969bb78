// One frame of play: the hardest entry of the level table with ten bullets in flight (update, tasks
// and physics, no drawing), with heap allocations per frame; and a fixed reference scene whose figures
// stay comparable as the level table changes.
#include "app/SceneSources.h"
#include "bench/AllocationCounter.h"
#include "gameplay/BulletController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SoundLibrary.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Two benchmarks step an engine by hand and differ in where their scene comes from: one loads
// "Ingame" through registered sources, the other builds its objects in code from the small
// components defined here. Both run untimed warm-up frames, read the allocation counter just
// before the timed loop and divide its growth by the frames they counted. The level's bullets must
// be topped up from the pool before each frame, while the reference bullets send themselves back
// to the centre.
constexpr float kFrame = 1.0f / 60.0f;

// Keeps ten bullets flying out of the gun in every direction; they test the pieces' layer every frame
// but never hit (their mask is empty), so the level lasts.
void keepTenBulletsFlying(engine::Engine& engine) {
    PoolManager* pools = PoolManager::Instance();
    int flying = 0;
    for (BulletController* bullet : pools->listBulletControl)
        flying += bullet->gameObject().activeSelf() ? 1 : 0;
    // Only the shortfall is launched: with seven bullets active, three more are taken from the
    // pool.
    for (; flying < 10; ++flying) {
        BulletController* bullet = pools->GetBulletControl();
        // Mask, position and heading are set before activation, so nothing that runs when the
        // bullet is switched on sees values from an earlier flight.
        bullet->targetLayer = 0;
        const float yaw = engine.random().range(0.0f, 360.0f);
        bullet->transform().setPosition({0.0f, 0.0f, 0.0f});
        bullet->transform().setEulerAngles({0.0f, yaw, 0.0f});
        bullet->gameObject().setActive(true);
        bullet->Move(70.0f);
    }
}

void BM_HardestLevelFrame(benchmark::State& state) {
    // Declared before the engine and so destroyed after it: the sources outlive the engine they
    // are registered with.
    SceneSources sources(false, scenes::SoundLibrary::Making::AtOnce);
    engine::EngineBackends backends;
    backends.seed = 5;
    engine::StandardEngine engine(std::move(backends));
    engine.preferences().setInt("TARNWICK_SAVED_LEVEL", 1000);  // the open-ended last entry
    std::string error;
    if (!sources.registerWith(engine, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.scenes().loadScene("Ingame");
    // Two seconds of game time off the clock. The pool is checked here because it may not exist
    // yet; the timed loop relies on it being there.
    for (int i = 0; i < 120; ++i) {
        engine.runFrame(kFrame);
        if (PoolManager::Instance()) keepTenBulletsFlying(engine);
    }
    std::size_t frames = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        keepTenBulletsFlying(engine);
        engine.runFrame(kFrame);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(frames);
    state.counters["pieces"] = IngameManager::Instance()->TotalTargetPiece();
}
BENCHMARK(BM_HardestLevelFrame)->Unit(benchmark::kMicrosecond);

// --- the fixed reference scene ------------------------------------------------------------------------

class Spinner : public engine::Component {
  public:
    float degreesPerSecond = 0.0f;

  protected:
    void update() override {
        engine::Vec3 e = transform().eulerAngles();
        // Scaled by frame time: 30 degrees per second adds 0.5 degrees in a 1/60 s frame, and a
        // negative speed turns the other way.
        e.y += degreesPerSecond * engine().clock().deltaTime();
        transform().setEulerAngles(e);
    }
};

class Kicker : public engine::Component {
  public:
    // Not owned; must be set before the 30th update, which uses it unchecked.
    engine::RigidBody* body = nullptr;
    int frames = 0;

  protected:
    void update() override {
        if (++frames % 30 == 0) body->addTorqueImpulse({0.0f, 100.0f, 0.0f});
    }
};

class ReferenceBullet : public engine::Component {
  protected:
    void update() override {
        const engine::Vec3 forward = transform().forward();
        engine::Vec3 p = transform().position() + forward * (70.0f * engine().clock().deltaTime());
        engine::PhysicsHit hit;
        // The ray starts at the position already advanced and reaches 10 units, though only a hit
        // within 0.3 counts. The distance is read only after the raycast reports a hit.
        const bool near =
            engine().physics().raycast(p, forward, 10.0f, engine::layerBit(8), hit) && hit.distance <= 0.3f;
        // A bullet that meets nothing moves about 1.17 units a frame, so its seventh step from the
        // centre lands near 8.17, beyond the outermost ring at 5, and it restarts with a random
        // heading.
        if (near || glm::length(engine::Vec2(p.x, p.z)) > 8.0f) {
            p = engine::Vec3{0.0f};
            transform().setEulerAngles({0.0f, engine().random().range(0.0f, 360.0f), 0.0f});
        }
        transform().setPosition(p);
    }
};

void buildReferenceScene(engine::Engine& engine) {
    engine::World& world = engine.world();
    engine::World::BuildScope build(world);
    const int pieces[] = {12, 16, 20, 24};
    const float speeds[] = {30.0f, -40.0f, 50.0f, -60.0f};
    for (int r = 0; r < 4; ++r) {
        engine::GameObject* ring = world.createObject("Ring" + std::to_string(r));
        ring->addComponent<Spinner>()->degreesPerSecond = speeds[r];
        const float radius = 2.0f + static_cast<float>(r);
        for (int i = 0; i < pieces[r]; ++i) {
            engine::GameObject* piece = world.createObject("Piece", &ring->transform());
            piece->setLayer(8);
            const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(pieces[r]);
            // Sine on x and cosine on z match the yaw set below, so each piece faces outward. The
            // position is local, so turning the ring carries its pieces along.
            piece->transform().setLocalPosition(
                {radius * std::sin(glm::radians(angle)), 0, radius * std::cos(glm::radians(angle))});
            piece->transform().setLocalEulerAngles({0, angle, 0});
            // Each piece spans 80% of its share of the circumference: on the inner ring 12.57 / 12
            // * 0.8, about 0.84 wide, leaving gaps for bullets.
            piece->addComponent<engine::BoxCollider>()->size = {
                6.2831853f * radius / static_cast<float>(pieces[r]) * 0.8f, 0.5f, 0.3f};
        }
    }
    engine::GameObject* gun = world.createObject("Gun");
    auto* body = gun->addComponent<engine::RigidBody>();
    body->inertia = 40.0f;
    body->angularDrag = 3.5f;
    gun->addComponent<Kicker>()->body = body;
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* bullet = world.createObject("Bullet");
        bullet->transform().setEulerAngles({0, 36.0f * static_cast<float>(i), 0});
        bullet->addComponent<ReferenceBullet>();
    }
}

void BM_ReferenceSceneFrame(benchmark::State& state) {
    engine::StandardEngine engine;
    buildReferenceScene(engine);
    // One second of warm-up, in which the gun is already kicked twice, on frames 30 and 60.
    for (int i = 0; i < 60; ++i) engine.runFrame(kFrame);
    std::size_t frames = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        engine.runFrame(kFrame);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_ReferenceSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
