// Bullets: aimed flight to the piece the launch test found and the arrival test, free flight with its
// short look-ahead, and the end off screen.
#include "GameplayFixture.h"

#include "gameplay/BulletController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/TargetPieceController.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

using namespace gameplay_test;

namespace {

bool Active(const engine::Component* component) {
    return component->gameObject().activeInHierarchy();
}

// The scene without a level (no gun, no manager) and one frame run, so that frame time is set.
struct BulletStage {
    BulletStage() { scene.Frames(1); }
    GameplayScene scene;
};

}  // namespace

TEST(BulletAimed, APiece35UnitsAheadAt70IsReachedAfter005SecondsAndExplodesOnTheNextFrame) {
    BulletStage stage;
    TargetPieceController* piece = stage.scene.AddPiece(3.5f);
    BulletController* bullet = stage.scene.AddBullet();
    bullet->Move(70.0f);  // the first step runs now, as in the frame of the shot
    ASSERT_TRUE(bullet->isHitTarget);
    EXPECT_NEAR(bullet->raycastHit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(bullet->transform().position().z, 3.5f / 3.0f, 1e-4f);

    stage.scene.Frames(2);  // 0.05 s of frame time in all
    EXPECT_NEAR(bullet->transform().position().z, 3.5f, 1e-4f);
    EXPECT_TRUE(Active(piece));
    EXPECT_TRUE(Active(bullet));
    stage.scene.Frames(1);
    EXPECT_FALSE(Active(piece));
    EXPECT_FALSE(Active(bullet));
    EXPECT_NEAR(bullet->transform().position().z, 3.5f, 1e-4f) << "it did not fly on";
}

TEST(BulletAimed, WhenTheAimedPieceTurnedAwayTheNextPieceOnTheLineExplodesAtOnce) {
    BulletStage stage;
    TargetPieceController* inner = stage.scene.AddPiece(3.5f);
    TargetPieceController* outer = stage.scene.AddPiece(7.5f);
    BulletController* bullet = stage.scene.AddBullet();
    bullet->Move(70.0f);
    inner->transform().setPosition({5.0f, 0.0f, 3.6f});  // its ring turned it off the line
    stage.scene.Frames(3);
    EXPECT_TRUE(Active(inner));
    EXPECT_FALSE(Active(outer));
    EXPECT_FALSE(Active(bullet));
    EXPECT_NEAR(bullet->transform().position().z, 3.5f, 1e-4f);
}

TEST(BulletAimed, ALaunchTouchingAPieceDestroysItInTheFrameOfTheShot) {
    BulletStage stage;
    TargetPieceController* piece = stage.scene.AddPiece(-0.1f);  // the bullet starts inside it
    BulletController* bullet = stage.scene.AddBullet();
    bullet->Move(70.0f);
    EXPECT_FALSE(Active(piece));
    EXPECT_FALSE(Active(bullet));
}

TEST(BulletFree, APieceAppearingAheadIsReachedWithin03Units) {
    // At 6 units per second a frame moves the bullet 0.1 units: after the launch it sits at z = 0.1.
    struct Case {
        float frontZ;
        bool explodesOnTheFirstTest;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.frontZ);
        BulletStage stage;
        BulletController* bullet = stage.scene.AddBullet();
        bullet->Move(6.0f);
        ASSERT_FALSE(bullet->isHitTarget);
        TargetPieceController* piece = stage.scene.AddPiece(c.frontZ);
        stage.scene.Frames(1);
        EXPECT_EQ(Active(piece), !c.explodesOnTheFirstTest);
        EXPECT_EQ(Active(bullet), !c.explodesOnTheFirstTest);
    }
}

TEST(BulletFree, ABulletWithNothingAheadEndsOnTheFirstFrameBeyondTheWidenedScreen) {
    BulletStage stage;
    BulletController* bullet = stage.scene.AddBullet();
    bullet->Move(70.0f);
    const engine::Camera* camera = stage.scene.camera;
    int frames = 0;
    while (Active(bullet) && frames < 100) {
        // Each frame tests where the last step put the bullet, then steps on if it is still on screen.
        const float testedY = camera->worldToViewportPoint(bullet->transform().position()).y;
        stage.scene.Frames(1);
        ++frames;
        EXPECT_EQ(Active(bullet), testedY < 1.15f) << "frame " << frames;
    }
    ASSERT_FALSE(Active(bullet));
    EXPECT_GE(camera->worldToViewportPoint(bullet->transform().position()).y, 1.15f);
    EXPECT_GT(frames, 1);
}

TEST(BulletFree, AFastBulletCanPassAThinPiece) {
    BulletStage stage;
    // Tests run from z = 1.17, 2.33, ...: a thin piece at 1.675 is more than 0.3 ahead of the first
    // and behind the second.
    TargetPieceController* piece = stage.scene.AddPiece(1.675f, 0.05f);
    piece->gameObject().setActive(false);  // not there at launch, so the flight is free
    BulletController* bullet = stage.scene.AddBullet();
    bullet->Move(70.0f);
    piece->gameObject().setActive(true);
    stage.scene.Frames(20);
    EXPECT_TRUE(Active(piece));
    EXPECT_FALSE(Active(bullet));
}

TEST(BulletPool, AFinishedBulletIsReusedForTheNextShot) {
    BulletStage stage;
    BulletController* first = stage.scene.AddBullet();
    first->Move(70.0f);
    stage.scene.Frames(20);
    ASSERT_FALSE(Active(first));
    EXPECT_EQ(stage.scene.AddBullet(), first);
    EXPECT_EQ(stage.scene.pools->listBulletControl.size(), 1u);
}
