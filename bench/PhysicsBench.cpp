// Physics cost of a level: four turning rings of pieces, a gun kicked into a spin and ten bullets in
// free flight, frame by frame as the engine drives it (1/60 s frames, fixed 0.02 s physics steps).
#include "platform/box2d/Box2dPhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kStepSeconds = 0.02f;
constexpr int kPieceLayer = 8;
constexpr int kBulletCount = 10;
constexpr float kBulletSpeed = 70;      // units per second
constexpr float kBulletRayLength = 10;  // a bullet in free flight looks this far ahead every frame
constexpr float kBulletRange = 12;      // bullets leave the screen about this far out and are fired again
constexpr int kFramesPerKick = 30;
constexpr float kKickTorque = 100;

float radians(float degrees) {
    return degrees * kPi / 180.0f;
}
Vec3 forwardAt(float yawDegrees) {
    return {std::sin(radians(yawDegrees)), 0, std::cos(radians(yawDegrees))};
}

struct Ring {
    int pieces;
    float radius;
    float degreesPerSecond;
};
constexpr Ring kRings[] = {{12, 2, 30}, {16, 3, -40}, {20, 4, 50}, {24, 5, -60}};

struct RingFrame {
    PhysicsWorld::FrameId frame;
    const Ring* ring;
};

// The reference level as the engine drives it: every piece sits still in its ring's frame, facing the
// centre, and each frame only the rings' frames turn.
class ReferenceLevel {
  public:
    ReferenceLevel() {
        for (const Ring& ring : kRings) {
            const PhysicsWorld::FrameId frame = world->createFrame();
            const float width = 2 * kPi * ring.radius / ring.pieces * 0.8f;
            for (int i = 0; i < ring.pieces; ++i) {
                const PhysicsWorld::ColliderId id =
                    world->createBoxCollider(&rings, kPieceLayer, Vec3{0}, Vec3{width, 0.5f, 0.3f});
                world->setColliderFrame(id, frame);
                const float angle = 360.0f * i / ring.pieces;
                world->setColliderPose(id, forwardAt(angle) * ring.radius, angle + 180, Vec3{1});
            }
            rings.push_back({frame, &ring});
        }
        gun = world->createBody(BodySettings{1, 1, 0.05f}, Vec3{0}, 0);
    }

    void runFrame() {
        seconds += kFrameSeconds;
        for (const RingFrame& ring : rings)
            world->setFramePose(ring.frame, Vec3{0},
                                Heading::ofDegrees(ring.ring->degreesPerSecond * seconds), 1);
        for (accumulator += kFrameSeconds; accumulator >= kStepSeconds; accumulator -= kStepSeconds) {
            world->step(kStepSeconds);
        }
        if (++frame % kFramesPerKick == 0) world->applyTorqueImpulse(gun, Vec3{0, kKickTorque, 0});
        for (int b = 0; b < kBulletCount; ++b) {
            const Vec3 direction = forwardAt(36.0f * b + 7);
            const float travelled = std::fmod(kBulletSpeed * seconds + b, kBulletRange);
            RaycastHit hit;
            hits += world->raycast(direction * travelled, direction, kBulletRayLength, layerBit(kPieceLayer),
                                   hit);
        }
    }

    std::unique_ptr<PhysicsWorld> world = createBox2dPhysicsWorld();
    std::vector<RingFrame> rings;
    PhysicsWorld::BodyId gun = 0;
    float seconds = 0;
    float accumulator = 0;
    int frame = 0;
    int hits = 0;
};

void BM_PhysicsReferenceLevelFrame(benchmark::State& state) {
    ReferenceLevel level;
    for (auto _ : state) level.runFrame();
    state.counters["rayHitsPerFrame"] = static_cast<double>(level.hits) / level.frame;
}
BENCHMARK(BM_PhysicsReferenceLevelFrame)->Unit(benchmark::kMicrosecond);

// One ray of a bullet's length, fired from the centre in turn along every degree, through 100 boxes
// laid out as a 10 x 10 grid of cells one unit apart.
void BM_PhysicsRayAgainst100Colliders(benchmark::State& state) {
    std::unique_ptr<PhysicsWorld> world = createBox2dPhysicsWorld();
    int owner = 0;
    for (int i = 0; i < 100; ++i) {
        const PhysicsWorld::ColliderId id =
            world->createBoxCollider(&owner, kPieceLayer, Vec3{0}, Vec3{0.6f, 0.5f, 0.3f});
        world->setColliderPose(id, Vec3{i % 10 - 4.5f, 0, i / 10 - 4.5f}, 10.0f * i, Vec3{1});
    }
    int degree = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += world->raycast(Vec3{0.1f, 0, 0.2f}, forwardAt(static_cast<float>(degree)), kBulletRayLength,
                               layerBit(kPieceLayer), hit);
        degree = (degree + 1) % 360;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsRayAgainst100Colliders);

}  // namespace
}  // namespace engine
