// Colliders in their parents' frames: every ray test through the engine must find what a world of the
// same boxes placed one by one at their objects' world poses finds (the nearest box, at the same
// distance), whether the parent turns flat, tilts, scales unevenly, or a piece moves, changes ring or
// changes layer between two rays. And the frames of the physics world on their own.
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/core/World.h"
#include "platform/factory/StandardEngine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kPieceLayer = 8;
// Rays are cast with this mask, so a piece moved to another layer becomes invisible to them.
constexpr LayerMask kPieces = layerBit(kPieceLayer);
constexpr float kPi = std::numbers::pi_v<float>;

// The flat unit vector for a yaw: 0 degrees points along +z and 90 degrees along +x.
Vec3 forwardAt(float yawDegrees) {
    return {std::sin(yawDegrees * kPi / 180.0f), 0, std::cos(yawDegrees * kPi / 180.0f)};
}

// Rings of pieces around the origin, as the game builds them: each piece a child of its ring.
class RingScene {
  public:
    RingScene() {
        World::BuildScope build(engine.world());
        // Pieces per ring, from the inside out, at radii 2, 3, 4 and 5. Colliders are stored in
        // this order, so the first twelve belong to ring 0.
        const int pieces[] = {12, 16, 20, 24};
        for (int r = 0; r < 4; ++r) {
            GameObject* ring = engine.world().createObject("Ring" + std::to_string(r));
            rings.push_back(&ring->transform());
            const float radius = 2.0f + static_cast<float>(r);
            for (int i = 0; i < pieces[r]; ++i) {
                GameObject* piece = engine.world().createObject("Piece", &ring->transform());
                piece->setLayer(kPieceLayer);
                const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(pieces[r]);
                piece->transform().setLocalPosition(forwardAt(angle) * radius);
                piece->transform().setLocalEulerAngles({0, angle, 0});
                auto* collider = piece->addComponent<BoxCollider>();
                // Each box is as wide as 0.8 of its share of the circumference, which leaves gaps
                // for rays to slip through. In ring 0 that is 2π × 2 / 12 × 0.8, about 0.84.
                collider->size = {2 * kPi * radius / static_cast<float>(pieces[r]) * 0.8f, 0.5f, 0.3f};
                // The boxes sit off their objects' origins by 0 in ring 0 up to 0.15 in ring 3, so
                // a mistake in how the offset is turned or scaled shows up.
                collider->center = {0.05f * static_cast<float>(r), 0, 0};
                colliders.push_back(collider);
            }
        }
    }

    // The same boxes in a world of their own, each placed at its object's world pose.
    std::unique_ptr<PhysicsWorld> placedOneByOne() const {
        // A snapshot of the scene that uses no frames at all. It does not follow later changes, so
        // it is built afresh for every comparison.
        auto world = createBox2dPhysicsWorld();
        for (BoxCollider* collider : colliders) {
            const GameObject& object = collider->gameObject();
            const Transform& t = object.transform();
            const auto id =
                world->createBoxCollider(collider, object.layer(), collider->center, collider->size);
            // Of the rotation just the yaw is handed over, so a tilted object is represented by
            // its position, yaw and scale.
            world->setColliderPose(id, t.position(), yawDegreesOf(t.rotation()), t.lossyScale());
            world->setColliderEnabled(id, object.activeInHierarchy());
        }
        return world;
    }

    // Rays from inside, between and outside the rings: the engine's answers against the reference's.
    void expectSameHits(int rays, std::uint32_t seed) {
        // Call this after changing the scene, without running a frame: the engine's own ray test
        // has to notice the pending changes.
        const auto reference = placedOneByOne();
        // A fixed seed gives the same rays on every run of the same build, so a failing ray can be
        // found again by its number.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
        std::uniform_real_distribution<float> out(0.0f, 7.0f);
        int hits = 0;
        for (int i = 0; i < rays; ++i) {
            const Vec3 origin = forwardAt(yaw(random)) * out(random) + Vec3{0, 0.2f, 0};
            const Vec3 direction = forwardAt(yaw(random));
            PhysicsHit hit;
            RaycastHit expected;
            const bool found = engine.physics().raycast(origin, direction, 10.0f, kPieces, hit);
            // A mismatch here leaves this helper but not the test that called it, so later
            // comparisons still run.
            ASSERT_EQ(found, reference->raycast(origin, direction, 10.0f, kPieces, expected)) << "ray " << i;
            if (!found) continue;
            ++hits;
            EXPECT_EQ(hit.collider, expected.collider) << "ray " << i;
            EXPECT_NEAR(hit.distance, expected.distance, 1e-4f) << "ray " << i;
            EXPECT_NEAR(hit.point.x, expected.point.x, 1e-4f) << "ray " << i;
            EXPECT_NEAR(hit.point.z, expected.point.z, 1e-4f) << "ray " << i;
        }
        // Two worlds that both miss everything would agree as well. Of 60 rays at least 31 must
        // hit, so that the comparison means something.
        EXPECT_GT(hits, rays / 2);
    }

    StandardEngine engine;
    std::vector<Transform*> rings;
    // These pointers are not owned. A test that destroys a piece must also remove its entry,
    // because the reference world reads through each of them.
    std::vector<BoxCollider*> colliders;
};

TEST(PhysicsFrames, RaysThroughTurningRingsHitWhatBoxesPlacedAtWorldPosesHit) {
    RingScene scene;
    for (int frame = 0; frame < 30; ++frame) {
        for (std::size_t r = 0; r < scene.rings.size(); ++r) {
            // Neighbouring rings turn in opposite directions, and the angle is set outright rather
            // than added: by frame 29 the even rings stand at 211.7 degrees and the odd ones at
            // -345.1.
            const float turn = (r % 2 == 0 ? 7.3f : -11.9f) * static_cast<float>(frame);
            scene.rings[r]->setEulerAngles({0, turn, 0});
        }
        // The frame number is the seed, so every frame is tested with other rays.
        scene.expectSameHits(60, static_cast<std::uint32_t>(frame));
    }
}

TEST(PhysicsFrames, ARingAwayFromTheOriginAndScaledEvenlyStillHitsTheSame) {
    RingScene scene;
    scene.rings[1]->setPosition({1.5f, 0.3f, -0.7f});
    // Even in the sense of the ground plane: x and z share the factor 1.25, and the different
    // height does not change a flat outline.
    scene.rings[2]->setLocalScale({1.25f, 2.0f, 1.25f});
    scene.rings[3]->setEulerAngles({0, 33.0f, 0});
    scene.expectSameHits(400, 1);
}

TEST(PhysicsFrames, ATiltedOrUnevenlyScaledRingHitsTheSame) {
    RingScene scene;
    // A tilt, and below it different factors for x and z, cannot be expressed by a frame that has
    // just a heading and one scale, yet the hits must still agree.
    scene.rings[0]->setEulerAngles({20.0f, 15.0f, 0});
    scene.rings[2]->setLocalScale({1.3f, 1.0f, 0.8f});
    scene.expectSameHits(400, 2);
    // Going back matters as much as leaving: the pieces must again be found correctly once their
    // ring is flat and even.
    scene.rings[0]->setEulerAngles({0, 50.0f, 0});  // flat again
    scene.rings[2]->setLocalScale({1.0f, 1.0f, 1.0f});
    scene.expectSameHits(400, 3);
}

TEST(PhysicsFrames, APieceTiltedInsideItsRingHitsTheSame) {
    RingScene scene;
    // Piece 3 belongs to ring 0. The ring stays flat while this one child tilts, so it may need
    // different treatment from its neighbours.
    scene.colliders[3]->transform().setLocalEulerAngles({0, 30.0f, 25.0f});
    scene.rings[0]->setEulerAngles({0, 12.0f, 0});
    scene.expectSameHits(400, 4);
    // The ring turns again with the tilted piece inside, and the piece's place in the world must
    // follow.
    scene.rings[0]->setEulerAngles({0, 40.0f, 0});
    scene.expectSameHits(400, 5);
}

TEST(PhysicsFrames, APieceMovedWithinItsRingOrToAnotherRingIsSeenByTheNextRay) {
    RingScene scene;
    scene.expectSameHits(100, 6);
    scene.colliders[0]->transform().setLocalPosition({0.5f, 0, 1.0f});
    scene.expectSameHits(200, 7);
    scene.colliders[1]->transform().setParent(scene.rings[3], true);
    // Turned after the move, so a piece that was still tied to ring 0 would be left behind and the
    // hits would differ.
    scene.rings[3]->setEulerAngles({0, 77.0f, 0});
    scene.expectSameHits(200, 8);
    // Without a parent, the piece has no ring to follow and stands in the world by itself.
    scene.colliders[2]->transform().setParent(nullptr, true);
    scene.expectSameHits(200, 9);
}

TEST(PhysicsFrames, ALayerChangeOrADisabledPieceIsSeenByTheNextRay) {
    RingScene scene;
    // Every second piece of ring 0 leaves the mask, so rays must pass through these six to
    // whatever lies behind.
    for (int i = 0; i < 12; i += 2) scene.colliders[static_cast<std::size_t>(i)]->gameObject().setLayer(3);
    scene.colliders[1]->gameObject().setActive(false);
    scene.expectSameHits(300, 10);
    scene.colliders[1]->gameObject().setActive(true);
    // Just piece 0 returns to the layer; the other five stay invisible to the rays.
    scene.colliders[0]->gameObject().setLayer(kPieceLayer);
    scene.expectSameHits(300, 11);
}

TEST(PhysicsFrames, ADestroyedPieceOrRingIsNoLongerHit) {
    RingScene scene;
    scene.engine.world().destroy(&scene.colliders[5]->gameObject());
    // The entry goes before the next comparison, which would otherwise read a destroyed collider.
    scene.colliders.erase(scene.colliders.begin() + 5);
    scene.expectSameHits(200, 12);
    scene.engine.world().destroy(&scene.rings[0]->gameObject());
    // Destroying the ring takes its children along. One of its twelve pieces was erased above, so
    // eleven entries are left at the front.
    scene.colliders.erase(scene.colliders.begin(), scene.colliders.begin() + 11);
    scene.expectSameHits(200, 13);
}

// --- the physics world's frames ------------------------------------------------------------------------

class PhysicsWorldFrames : public ::testing::Test {
  protected:
    // Leaves the details of a hit in the fixture's hit, where the tests read them after the call.
    bool cast(Vec3 origin, Vec3 direction) { return world->raycast(origin, direction, 100, kPieces, hit); }

    std::unique_ptr<PhysicsWorld> world = createBox2dPhysicsWorld();
    RaycastHit hit;
    // Its value does not matter: its address serves as the collider's identity and comes back in
    // hit.collider.
    int owner = 0;
};

TEST_F(PhysicsWorldFrames, ABoxInAFrameMovesAndTurnsWithItsFrame) {
    const auto frame = world->createFrame();
    const auto box = world->createBoxCollider(&owner, kPieceLayer, Vec3{0}, Vec3{1, 1, 0.2f});
    world->setColliderFrame(box, frame);
    world->setColliderPose(box, Vec3{0, 0, 3}, 0.0f, Vec3{1});
    ASSERT_TRUE(cast(Vec3{0}, forwardAt(0)));
    // The box is centred 3 away and is 0.2 deep, so its near face lies at 3 - 0.1 = 2.9.
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    world->setFramePose(frame, Vec3{0}, Heading::ofDegrees(90), 1);  // the box now lies along +x
    EXPECT_FALSE(cast(Vec3{0}, forwardAt(0)));
    ASSERT_TRUE(cast(Vec3{0}, forwardAt(90)));
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    // The frame's scale applies to distance and depth alike: the centre moves to 1 + 6 and the
    // near face to 7 - 0.2 = 6.8. The frame's height of 5 makes no difference to a ray at height
    // 0.
    world->setFramePose(frame, Vec3{1, 5, 0}, Heading::ofDegrees(90), 2);  // twice as far, twice as deep
    ASSERT_TRUE(cast(Vec3{0}, forwardAt(90)));
    EXPECT_NEAR(hit.distance, 1 + 2 * 2.9f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1 + 2 * 2.9f, 1e-4f);
    EXPECT_EQ(hit.collider, &owner);
}

TEST_F(PhysicsWorldFrames, AFrameWithoutAGoodPoseHidesItsBoxesUntilItHasOne) {
    const auto frame = world->createFrame();
    const auto box = world->createBoxCollider(&owner, kPieceLayer, Vec3{0}, Vec3{1, 1, 0.2f});
    world->setColliderFrame(box, frame);
    world->setColliderPose(box, Vec3{0, 0, 3}, Heading{}, Vec3{1});
    // A scale of 0, and below it a position that is not a number, must hide the box without
    // spoiling it: the next good pose brings it back.
    world->setFramePose(frame, Vec3{0}, Heading{}, 0);
    EXPECT_FALSE(cast(Vec3{0}, forwardAt(0)));
    world->setFramePose(frame, Vec3{NAN, 0, 0}, Heading{}, 1);
    EXPECT_FALSE(cast(Vec3{0}, forwardAt(0)));
    world->setFramePose(frame, Vec3{0}, Heading{}, 1);
    EXPECT_TRUE(cast(Vec3{0}, forwardAt(0)));
}

TEST_F(PhysicsWorldFrames, ADestroyedFrameLeavesItsBoxesInTheWorldWithTheSameNumbers) {
    const auto frame = world->createFrame();
    const auto box = world->createBoxCollider(&owner, kPieceLayer, Vec3{0}, Vec3{1, 1, 0.2f});
    world->setColliderFrame(box, frame);
    world->setColliderPose(box, Vec3{0, 0, 3}, Heading{}, Vec3{1});
    world->setFramePose(frame, Vec3{0}, Heading::ofDegrees(90), 1);
    // The box keeps its own pose (0, 0, 3), which is now read as a world pose. It lay along +x
    // through the frame's turn and is found along +z again.
    world->destroyFrame(frame);
    ASSERT_TRUE(cast(Vec3{0}, forwardAt(0)));
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    world->setColliderFrame(box, frame);  // a destroyed frame is the world
    EXPECT_TRUE(cast(Vec3{0}, forwardAt(0)));
}

TEST_F(PhysicsWorldFrames, AHeadingPlacesABoxAsItsYawInDegreesDoes) {
    const auto byDegrees =
        world->createBoxCollider(&owner, kPieceLayer, Vec3{0.3f, 0, 0.1f}, Vec3{1, 1, 0.2f});
    world->setColliderPose(byDegrees, Vec3{1, 0, 3}, 35.0f, Vec3{1});
    // A second world, so that two boxes in the same place cannot hide one another.
    auto other = createBox2dPhysicsWorld();
    const auto byHeading =
        other->createBoxCollider(&owner, kPieceLayer, Vec3{0.3f, 0, 0.1f}, Vec3{1, 1, 0.2f});
    other->setColliderPose(byHeading, Vec3{1, 0, 3}, Heading::ofDegrees(35.0f), Vec3{1});
    for (int degree = 0; degree < 360; degree += 3) {
        RaycastHit expected;
        const Vec3 origin = Vec3{1, 0, 3} + forwardAt(static_cast<float>(degree)) * 3.0f;
        // The rays start 3 away from the pose and are turned 4 degrees off its middle, so they
        // pass it by about 0.21. Going all the way round in steps of 3 degrees gives 120 rays.
        const Vec3 direction = -forwardAt(static_cast<float>(degree) + 4.0f);
        ASSERT_EQ(cast(origin, direction), other->raycast(origin, direction, 100, kPieces, expected));
        EXPECT_NEAR(hit.distance, expected.distance, 1e-5f);
    }
}

}  // namespace
