#include "platform/box2d/Box2dPhysicsWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStepSeconds = 0.02f;
constexpr int kPieceLayer = 8;
constexpr int kOtherLayer = 3;
constexpr LayerMask kPieces = layerBit(kPieceLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float radians(float degrees) {
    return degrees * kPi / 180.0f;
}
float degrees(float radians) {
    return radians * 180.0f / kPi;
}
// Forward (0, 0, 1) turned by a yaw: growing yaw turns clockwise seen from above.
Vec3 forwardAt(float yawDegrees) {
    return {std::sin(radians(yawDegrees)), 0, std::cos(radians(yawDegrees))};
}

class PhysicsWorldTest : public ::testing::Test {
  protected:
    // A box standing still at `position`, unturned, on the piece layer.
    PhysicsWorld::ColliderId addBox(void* owner, Vec3 position, Vec3 size, int layer = kPieceLayer) {
        const PhysicsWorld::ColliderId id = world->createBoxCollider(owner, layer, Vec3{0}, size);
        world->setColliderPose(id, position, 0, Vec3{1});
        return id;
    }
    bool cast(Vec3 origin, Vec3 direction, float maxDistance = 100, LayerMask mask = kPieces) {
        return world->raycast(origin, direction, maxDistance, mask, hit);
    }

    std::unique_ptr<PhysicsWorld> world = createBox2dPhysicsWorld();
    RaycastHit hit;
    std::array<int, 4> owners{};  // their addresses tag the colliders
};

// --- Ray tests ------------------------------------------------------------------------------------

// One ring piece at radius 4 as the game builds it, seen three ways: the piece object sits on the ring
// facing the centre; or the collider is offset on an object at the ring's centre; or that object is
// scaled. The ring turns at 60 degrees per second past a ray fired from the centre at yaw 20, so that
// a piece placed on the mirror side of the ring would be hit at the wrong frames.
struct TurningPieceCase {
    const char* name;
    bool pieceOwnsPosition;  // the owner sits on the ring (else at its centre with the collider offset)
    float scale;
};
void PrintTo(const TurningPieceCase& c, std::ostream* out) {
    *out << c.name;
}

class PhysicsWorldTurningPiece : public PhysicsWorldTest,
                                 public ::testing::WithParamInterface<TurningPieceCase> {};

TEST_P(PhysicsWorldTurningPiece, RayHitsThePieceExactlyWhileItCrossesTheRay) {
    const TurningPieceCase& c = GetParam();
    const float radius = 4, width = 1.0f, depth = 0.3f, rayYaw = 20;
    const float s = c.scale;
    const Vec3 localCenter = c.pieceOwnsPosition ? Vec3{0} : Vec3{0, 0, radius / s};
    const PhysicsWorld::ColliderId id =
        world->createBoxCollider(&owners[0], kPieceLayer, localCenter, Vec3{width / s, 0.5f / s, depth / s});
    const float innerFace = radius - depth / 2;
    int hits = 0, misses = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const float pieceAngle = -60.0f + 60.0f * frame / 60.0f;  // where the piece is on the ring
        if (c.pieceOwnsPosition) {
            world->setColliderPose(id, forwardAt(pieceAngle) * radius, pieceAngle + 180.0f, Vec3{s});
        } else {
            world->setColliderPose(id, Vec3{0}, pieceAngle, Vec3{s});
        }
        // The ray meets the box iff it passes the inner face within the half width.
        const float offRay = pieceAngle - rayYaw;
        const float lateral = innerFace * std::tan(std::abs(radians(offRay)));
        if (std::abs(offRay) >= 90.0f || std::abs(lateral - width / 2) < 1e-3f) continue;
        const bool expected = lateral < width / 2;
        ASSERT_EQ(cast(Vec3{0, 0.7f, 0}, forwardAt(rayYaw), 10), expected) << "piece at " << pieceAngle;
        if (!expected) {
            ++misses;
            continue;
        }
        ++hits;
        const float distance = innerFace / std::cos(radians(offRay));
        EXPECT_NEAR(hit.distance, distance, 1e-4f) << "piece at " << pieceAngle;
        const Vec3 point = forwardAt(rayYaw) * distance;
        EXPECT_NEAR(hit.point.x, point.x, 1e-4f);
        EXPECT_NEAR(hit.point.z, point.z, 1e-4f);
        EXPECT_FLOAT_EQ(hit.point.y, 0.7f);
        EXPECT_EQ(hit.collider, &owners[0]);
    }
    EXPECT_GT(hits, 10);
    EXPECT_GT(misses, 10);
}

INSTANTIATE_TEST_SUITE_P(Poses, PhysicsWorldTurningPiece,
                         ::testing::Values(TurningPieceCase{"PieceOnRing", true, 1},
                                           TurningPieceCase{"OffsetFromRingCentre", false, 1},
                                           TurningPieceCase{"ScaledRing", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A turned box with an offset centre, shot at from every degree around it: at its centre, its corners
// and the middles of its faces. Every ray must land on the box's boundary, never pass it.
TEST_F(PhysicsWorldTest, RayAimedAtABoxNeverMissesFromAnyDirection) {
    const Vec3 position{1, 0.5f, -2};
    const float yaw = 30;
    const Vec3 localCenter{0.2f, 0, 0.1f};
    const float halfX = 0.3f, halfZ = 0.15f;
    const PhysicsWorld::ColliderId id =
        world->createBoxCollider(&owners[0], kPieceLayer, localCenter, Vec3{2 * halfX, 0.5f, 2 * halfZ});
    world->setColliderPose(id, position, yaw, Vec3{1});
    const Vec3 right{std::cos(radians(yaw)), 0, -std::sin(radians(yaw))};
    const Vec3 forward = forwardAt(yaw);
    const Vec3 centre = position + right * localCenter.x + forward * localCenter.z;
    const auto inBoxFrame = [&](Vec3 p) {
        return Vec3{glm::dot(p - centre, right), 0, glm::dot(p - centre, forward)};
    };
    std::vector<Vec3> targets;
    for (float u : {-1.0f, 0.0f, 1.0f}) {
        for (float v : {-1.0f, 0.0f, 1.0f})
            targets.push_back(centre + right * (u * halfX) + forward * (v * halfZ));
    }
    for (int degree = 0; degree < 360; ++degree) {
        const Vec3 origin = centre + forwardAt(static_cast<float>(degree)) * 3.0f;
        for (const Vec3& target : targets) {
            const Vec3 direction = glm::normalize(target - origin);
            ASSERT_TRUE(cast(origin, direction)) << "from " << degree << " degrees";
            const Vec3 local = inBoxFrame(hit.point);
            const float outside = std::max(std::abs(local.x) - halfX, std::abs(local.z) - halfZ);
            EXPECT_NEAR(outside, 0, 1e-4f) << "hit point off the boundary, from " << degree << " degrees";
            EXPECT_LE(hit.distance, glm::length(target - origin) + 1e-4f);
            EXPECT_NEAR(hit.distance, glm::length(hit.point - origin), 1e-4f);
        }
    }
}

// Box2D's own ray cast ignores a shape that contains the ray's start: these must be hits at 0.
TEST_F(PhysicsWorldTest, RayStartingInsideOrTouchingABoxHitsItAtDistanceZero) {
    addBox(&owners[0], Vec3{0}, Vec3{1, 0.5f, 0.4f});
    const std::array<Vec3, 6> starts{
        Vec3{0, 0.3f, 0},          // centre
        Vec3{0.45f, 0, 0.15f},     // near a corner, inside
        Vec3{0, 0, 0.2f},          // on a face
        Vec3{-0.5f, 0, 0},         // on the opposite face
        Vec3{0.5f, 0, -0.2f},      // on a corner
        Vec3{0.5f + 5e-6f, 0, 0},  // touching from just outside
    };
    for (const Vec3& start : starts) {
        for (float yaw = 0; yaw < 360; yaw += 45) {
            ASSERT_TRUE(cast(start, forwardAt(yaw)))
                << "from (" << start.x << ", " << start.z << ") at " << yaw;
            EXPECT_EQ(hit.distance, 0);
            EXPECT_EQ(hit.point, start);
            EXPECT_EQ(hit.collider, &owners[0]);
        }
    }
    // A start beyond the touch tolerance, going away, is not inside.
    EXPECT_FALSE(cast(Vec3{0.5f + 1e-3f, 0, 0}, kWorldRight));
}

TEST_F(PhysicsWorldTest, RayReportsTheNearestOfSeveralBoxesWhateverTheirOrder) {
    const Vec3 size{1, 0.5f, 0.2f};
    addBox(&owners[0], Vec3{0, 0, 8}, size);
    addBox(&owners[1], Vec3{0, 0, 2}, size);
    addBox(&owners[2], Vec3{0, 0, 5}, size);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[1]);
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    // From beyond the first one the next one is nearest.
    ASSERT_TRUE(cast(Vec3{0, 0, 3}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[2]);
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    // Backwards from the far side.
    ASSERT_TRUE(cast(Vec3{0, 0, 20}, -kWorldForward));
    EXPECT_EQ(hit.collider, &owners[0]);
    EXPECT_NEAR(hit.point.z, 8.1f, 1e-4f);
}

TEST_F(PhysicsWorldTest, RayTakesItsDirectionInThePlaneAndItsDistanceAsGiven) {
    addBox(&owners[0], Vec3{5, 0, 0}, Vec3{0.3f, 0.5f, 1});  // near face at x = 4.85
    struct Case {
        Vec3 direction;
        float maxDistance;
        bool hits;
    };
    const std::array<Case, 9> cases{{
        {kWorldRight, 4.8f, false},
        {kWorldRight, 4.9f, true},
        {kWorldRight, kInfinity, true},
        {kWorldRight * 0.01f, 10, true},  // any length is taken as a unit vector
        {Vec3{1, 5, 0}, 4.9f, true},      // its height is ignored
        {kWorldUp, 100, false},           // vertical: nothing
        {Vec3{0}, 100, false},
        {kWorldRight, -1, false},
        {kWorldRight, kNaN, false},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(cast(Vec3{0, 2, 0}, c.direction, c.maxDistance), c.hits)
            << "direction (" << c.direction.x << ", " << c.direction.y << ") up to " << c.maxDistance;
        if (c.hits) {
            EXPECT_NEAR(hit.distance, 4.85f, 1e-4f);
            EXPECT_NEAR(hit.point.x, 4.85f, 1e-4f);
            EXPECT_EQ(hit.point.y, 2);
        }
    }
    EXPECT_FALSE(cast(Vec3{kNaN, 0, 0}, kWorldRight));
    EXPECT_FALSE(cast(Vec3{0}, Vec3{kInfinity, 0, 0}));
}

TEST_F(PhysicsWorldTest, RayOnlySeesColliderLayersInItsMask) {
    const Vec3 size{1, 0.5f, 0.2f};
    const PhysicsWorld::ColliderId near = addBox(&owners[0], Vec3{0, 0, 2}, size, kOtherLayer);
    addBox(&owners[1], Vec3{0, 0, 4}, size, kPieceLayer);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward, 10, kPieces));
    EXPECT_EQ(hit.collider, &owners[1]);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward, 10, kPieces | layerBit(kOtherLayer)));
    EXPECT_EQ(hit.collider, &owners[0]);
    EXPECT_FALSE(cast(Vec3{0}, kWorldForward, 10, 0));

    world->setColliderLayer(near, kPieceLayer);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward, 10, kPieces));
    EXPECT_EQ(hit.collider, &owners[0]);
    for (int outOfRange : {-1, 32, 1000}) {  // such a layer is no layer at all
        world->setColliderLayer(near, outOfRange);
        ASSERT_TRUE(cast(Vec3{0}, kWorldForward, 10, ~LayerMask{0}));
        EXPECT_EQ(hit.collider, &owners[1]) << "layer " << outOfRange;
    }
}

TEST_F(PhysicsWorldTest, DisabledDestroyedOrUnplacedCollidersAreNeverHit) {
    const Vec3 size{1, 0.5f, 0.2f};
    const PhysicsWorld::ColliderId near = addBox(&owners[0], Vec3{0, 0, 2}, size);
    addBox(&owners[1], Vec3{0, 0, 4}, size);

    world->setColliderEnabled(near, false);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[1]);
    EXPECT_FALSE(cast(Vec3{0, 0, 2}, kWorldForward, 0)) << "disabled box hit from inside";
    world->setColliderEnabled(near, true);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[0]);

    // A pose that is not finite takes the box out until a good one comes.
    world->setColliderPose(near, Vec3{kNaN, 0, 2}, 0, Vec3{1});
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[1]);
    world->setColliderPose(near, Vec3{0, 0, 2}, 0, Vec3{1});
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[0]);

    // A destroyed collider is gone, and its id no longer reaches the collider that reuses its place.
    world->destroyCollider(near);
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[1]);
    const PhysicsWorld::ColliderId reused = addBox(&owners[2], Vec3{0, 0, 3}, size);
    EXPECT_NE(reused, near);
    world->setColliderEnabled(near, false);
    world->destroyCollider(near);
    world->setColliderPose(near, Vec3{0, 0, 50}, 0, Vec3{1});
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_EQ(hit.collider, &owners[2]);
}

TEST_F(PhysicsWorldTest, MissResetsTheHitRecord) {
    addBox(&owners[0], Vec3{0, 0, 2}, Vec3{1, 0.5f, 0.2f});
    ASSERT_TRUE(cast(Vec3{0}, kWorldForward));
    EXPECT_FALSE(cast(Vec3{0}, -kWorldForward));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);
}

// --- Bodies ---------------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TorqueImpulseChangesTheYawRateByTorqueOverInertia) {
    const PhysicsWorld::BodyId gun = world->createBody(BodySettings{1, 2, 0}, Vec3{0}, 30);
    EXPECT_EQ(world->bodyYawRateDegrees(gun), 0);
    world->applyTorqueImpulse(gun, Vec3{0, 3, 0});
    EXPECT_NEAR(world->bodyYawRateDegrees(gun), degrees(1.5f), 1e-3f);
    world->step(kStepSeconds);
    EXPECT_NEAR(world->bodyYawDegrees(gun), 30 + degrees(1.5f) * kStepSeconds, 1e-3f);
    // The opposite kick, twice: the spin turns the other way, counter-clockwise.
    world->applyTorqueImpulse(gun, Vec3{0, -3, 0});
    world->applyTorqueImpulse(gun, Vec3{0, -3, 0});
    EXPECT_NEAR(world->bodyYawRateDegrees(gun), -degrees(1.5f), 1e-3f);
    for (int i = 0; i < 10; ++i) world->step(kStepSeconds);
    EXPECT_NEAR(world->bodyYawDegrees(gun), 30 + degrees(1.5f) * kStepSeconds * (1 - 10), 1e-3f);
    // Only the vertical part of the torque turns the body.
    world->applyTorqueImpulse(gun, Vec3{50, 0, -50});
    EXPECT_NEAR(world->bodyYawRateDegrees(gun), -degrees(1.5f), 1e-3f);
}

TEST_F(PhysicsWorldTest, AngularDragLetsTheSpinDieDownEveryStep) {
    const float drag = 0.5f;
    const PhysicsWorld::BodyId gun = world->createBody(BodySettings{1, 1, drag}, Vec3{0}, 0);
    world->applyTorqueImpulse(gun, Vec3{0, 10, 0});
    const float start = world->bodyYawRateDegrees(gun);
    for (int stepCount = 1; stepCount <= 1000; ++stepCount) {
        world->step(kStepSeconds);
        if (stepCount % 100 == 0) {
            const float expected =
                start * std::pow(1 / (1 + kStepSeconds * drag), static_cast<float>(stepCount));
            ASSERT_NEAR(world->bodyYawRateDegrees(gun), expected, start * 1e-4f) << "after " << stepCount;
        }
    }
    EXPECT_LT(world->bodyYawRateDegrees(gun), start * 0.01f);
    EXPECT_GT(world->bodyYawRateDegrees(gun), 0) << "a slow spin fades, it does not stop dead";
}

TEST_F(PhysicsWorldTest, BodyStaysWhereItIsPutAndKeepsItsSpinWhenPlaced) {
    const PhysicsWorld::BodyId gun = world->createBody(BodySettings{}, Vec3{1, 2, 3}, 0);
    world->applyTorqueImpulse(gun, Vec3{0, 1, 0});
    for (int i = 0; i < 50; ++i) world->step(kStepSeconds);
    EXPECT_EQ(world->bodyPosition(gun), (Vec3{1, 2, 3}));

    const float rate = world->bodyYawRateDegrees(gun);
    world->setBodyPose(gun, Vec3{-4, 1, 6}, 90);
    EXPECT_EQ(world->bodyPosition(gun), (Vec3{-4, 1, 6}));
    EXPECT_NEAR(world->bodyYawDegrees(gun), 90, 1e-3f);
    EXPECT_EQ(world->bodyYawRateDegrees(gun), rate);
    world->setBodySettings(gun, BodySettings{3, 1, 0.05f});
    EXPECT_EQ(world->bodyYawRateDegrees(gun), rate);
}

TEST_F(PhysicsWorldTest, LongFastSpinKeepsAnExactYawInOneTurn) {
    const PhysicsWorld::BodyId gun = world->createBody(BodySettings{1, 1, 0}, Vec3{0}, -30);
    world->applyTorqueImpulse(gun, Vec3{0, radians(4000), 0});
    const float rate = world->bodyYawRateDegrees(gun);
    const int steps = 10000;
    for (int i = 0; i < steps; ++i) world->step(kStepSeconds);
    const double expected = std::fmod(-30.0 + double(rate) * kStepSeconds * steps, 360.0);
    const float yaw = world->bodyYawDegrees(gun);
    EXPECT_GE(yaw, 0);
    EXPECT_LT(yaw, 360);
    const double off = std::remainder(double(yaw) - expected, 360.0);
    EXPECT_NEAR(off, 0, 0.5);
}

TEST_F(PhysicsWorldTest, BadBodyInputHasAClearOutcome) {
    // No inertia: the body cannot be turned.
    const PhysicsWorld::BodyId stiff = world->createBody(BodySettings{1, 0, 0}, Vec3{0}, 0);
    world->applyTorqueImpulse(stiff, Vec3{0, 100, 0});
    EXPECT_EQ(world->bodyYawRateDegrees(stiff), 0);

    // A spin beyond a quarter turn per step is cut to it.
    const PhysicsWorld::BodyId fast = world->createBody(BodySettings{1, 1, 0}, Vec3{0}, 0);
    world->applyTorqueImpulse(fast, Vec3{0, radians(10000), 0});
    world->step(kStepSeconds);
    EXPECT_NEAR(world->bodyYawRateDegrees(fast), 90 / kStepSeconds, 0.5f);

    // Steps that are not a positive time, and torques that are not finite, change nothing.
    const float rate = world->bodyYawRateDegrees(fast);
    const float yaw = world->bodyYawDegrees(fast);
    for (float seconds : {0.0f, -kStepSeconds, kNaN, kInfinity}) world->step(seconds);
    world->applyTorqueImpulse(fast, Vec3{0, kNaN, 0});
    EXPECT_EQ(world->bodyYawRateDegrees(fast), rate);
    EXPECT_EQ(world->bodyYawDegrees(fast), yaw);

    // Destroyed and unknown bodies are ignored and answer 0.
    world->destroyBody(fast);
    world->applyTorqueImpulse(fast, Vec3{0, 1, 0});
    world->destroyBody(fast);
    EXPECT_EQ(world->bodyYawRateDegrees(fast), 0);
    EXPECT_EQ(world->bodyYawDegrees(0), 0);
    EXPECT_EQ(world->bodyPosition(12345), Vec3{0});
}

}  // namespace
}  // namespace engine
