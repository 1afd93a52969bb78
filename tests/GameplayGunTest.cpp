// The gun: set-up from the selected character, one shot per frame while living and while bullets
// remain, the kick one physics step after the tap, and its reaction to a win.
#include "GameplayFixture.h"

#include "data/PreferenceKey.h"
#include "gameplay/BulletController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/ShootingPointController.h"
#include "gameplay/TargetPieceController.h"
#include "online/ShareManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gameplay_test;
using Tarnwick::PlayerState;
using Tarnwick::TargetSize;

namespace {

// Level 1 with one ring of `pieces` pieces; `extra` bullets beyond one per piece. The ring's pieces
// lie 3 units from the gun, so shots at them are aimed.
std::vector<Tarnwick::LevelConfig> Level(int pieces, int extra) {
    // A single ring makes the bullet total simply pieces plus extra, so Level(1, 0) is emptied by
    // one shot and Level(2, 3) starts with five.
    return {Entry(1, 100, extra, {FixedRing(TargetSize::SMALL, pieces)})};
}

// Counts by the active flag, because the pool's list holds idle clones as well and its size does
// not tell how many bullets are flying.
int ActiveBullets(const PoolManager& pools) {
    int active = 0;
    for (const BulletController* bullet : pools.listBulletControl)
        active += bullet->gameObject().activeSelf() ? 1 : 0;
    return active;
}

}  // namespace

TEST(GameplayGun, SetUpTakesTheSelectedCharactersLookKickAndMuzzle) {
    GameplayScene scene;
    scene.AddLevel(Level(1, 0));
    // AddLevel only builds the objects. The gun's set-up runs in this first frame, so none of the
    // values below can be read before it.
    scene.Frames(1);
    EXPECT_EQ(scene.gun->shootingForce, kCharacterShootingForce);
    EXPECT_EQ(scene.gun->shootingPointControl->transform().localPosition(), engine::Vec3(0.0f, 0.0f, 0.6f));
    ASSERT_NE(scene.gun->meshFilter->sharedMesh(), nullptr);
    EXPECT_EQ(scene.gun->meshFilter->sharedMesh()->name(), "Box");
    ASSERT_NE(scene.gun->meshRenderer->sharedMaterial(), nullptr);
    EXPECT_EQ(scene.gun->meshRenderer->sharedMaterial()->shaderName(), "GunShader");
}

TEST(GameplayGun, AStoredSelectionPastTheGunListStillArmsTheGunWithTheLastGun) {
    GameplayScene scene;
    // A save from a version with more guns.
    scene.engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 7);
    // The scene's registry holds one gun, so the stored 7 must end at index 0. The preference is
    // written before the build and the first frame, so it is there when the gun is set up.
    scene.AddLevel(Level(1, 0));
    scene.Frames(1);
    EXPECT_EQ(scene.gun->shootingForce, kCharacterShootingForce) << "a gun that cannot kick cannot aim";
    ASSERT_NE(scene.gun->meshFilter->sharedMesh(), nullptr);
    EXPECT_EQ(scene.gun->meshFilter->sharedMesh()->name(), "Box");
}

TEST(GameplayGun, ATapFiresOneBulletFromTheMuzzleAndTheKickFollowsOnePhysicsStepLater) {
    struct Case {
        float viewportX;
        float kickSign;  // along the gun's up axis (+1) or against it (-1)
    };
    // The right half kicks along the up axis and the left half against it. The exact middle is the
    // edge case and counts as left.
    for (const Case c : {Case{0.75f, 1.0f}, Case{0.25f, -1.0f}, Case{0.5f, -1.0f}}) {
        SCOPED_TRACE(c.viewportX);
        GameplayScene scene;
        IngameManager* level = scene.AddLevel(Level(1, 2));
        scene.Frames(1);
        const int bullets = level->TotalBullet();
        scene.TapAt(c.viewportX);
        scene.Frames(1);

        EXPECT_EQ(level->TotalBullet(), bullets - 1);
        EXPECT_EQ(ActiveBullets(*scene.pools), 1);
        EXPECT_EQ(scene.gun->shootingPointControl->muzzleFlashParticle->playCount(), 1);
        EXPECT_EQ(scene.OneShots("shoot"), 1u);
        // The frame's physics steps ran before the tap was seen: the kick waits for the next one.
        const auto steps = scene.engine.clock().physicsStepCount();
        // The loop does not assume that a frame contains a physics step. It checks that the gun is
        // still at rest before each further frame, and ends after the frame in which the step
        // counter moved.
        while (scene.engine.clock().physicsStepCount() == steps) {
            EXPECT_FLOAT_EQ(scene.gunBody->angularVelocityDegrees(), 0.0f);
            scene.Frames(1);
        }
        // A kick of 100 on an inertia of 100 gives 1 radian per second, about 57.3 degrees per
        // second, with the sign of the tapped side.
        const float expected = glm::degrees(c.kickSign * kCharacterShootingForce / kGunInertia);
        EXPECT_NEAR(scene.gunBody->angularVelocityDegrees(), expected, 1e-3f);
    }
}

TEST(GameplayGun, TwoTapsInOneFrameFireOneBullet) {
    GameplayScene scene;
    IngameManager* level = scene.AddLevel(Level(2, 3));
    scene.Frames(1);
    const int bullets = level->TotalBullet();
    // Both taps are queued before the one frame runs and lie on opposite sides, so the gun sees
    // them together. The total must go from five to four, not to three.
    scene.TapAt(0.7f);
    scene.TapAt(0.3f);
    scene.Frames(1);
    EXPECT_EQ(level->TotalBullet(), bullets - 1);
    EXPECT_EQ(ActiveBullets(*scene.pools), 1);
    EXPECT_EQ(scene.OneShots("shoot"), 1u);
}

TEST(GameplayGun, TheLastBulletIsFiredAndLaterTapsDoNothing) {
    GameplayScene scene;
    IngameManager* level = scene.AddLevel(Level(1, 0));
    scene.Frames(1);
    // Taken after the set-up frame, when the pool is already filled, so any growth by the end
    // would come from the shots.
    const std::size_t pooledBullets = scene.pools->listBulletControl.size();
    scene.TapAt(0.9f);
    scene.Frames(1);
    EXPECT_EQ(level->TotalBullet(), 0);
    // Each later tap gets a frame of its own, so the limit of one shot per frame cannot be what
    // stops it; only the empty count can.
    for (int i = 0; i < 3; ++i) {
        scene.TapAt(0.9f);
        scene.Frames(1);
    }
    EXPECT_EQ(level->TotalBullet(), 0);
    EXPECT_EQ(scene.OneShots("shoot"), 1u);
    EXPECT_EQ(scene.gun->shootingPointControl->muzzleFlashParticle->playCount(), 1);
    EXPECT_EQ(scene.pools->listBulletControl.size(), pooledBullets) << "no bullet was cloned in play";
}

TEST(GameplayGun, AfterAWinTapsDoNothingAndTheScreenshotIsTakenOnce) {
    GameplayScene scene;
    IngameManager* level = scene.AddLevel(Level(1, 5));
    scene.Frames(1);
    // The pieces are exploded directly, so no shot is fired and the shoot count at the end can be
    // exactly zero. ShownPieces returns a list of its own, which the explosions cannot disturb
    // while it is walked.
    for (TargetPieceController* piece : scene.ShownPieces()) piece->HandleExplode();
    // The win comes on the 45th frame, 0.75 s after the pieces explode: nothing is captured after
    // 44 frames, and the next one changes the state and takes the screenshot.
    scene.Frames(44);
    EXPECT_FALSE(scene.share->Screenshot().has_value());
    scene.Frames(1);
    ASSERT_EQ(scene.gun->PlayerState(), PlayerState::Player_CompletedLevel);
    EXPECT_TRUE(scene.share->Screenshot().has_value()) << "captured at the end of the winning frame";
    const int bullets = level->TotalBullet();
    scene.TapAt(0.8f);
    scene.Frames(1);
    EXPECT_EQ(level->TotalBullet(), bullets);
    EXPECT_EQ(scene.OneShots("shoot"), 0u);
}

TEST(GameplayGun, AReviveMakesTheGunFireAgain) {
    GameplayScene scene;
    IngameManager* level = scene.AddLevel(Level(1, 0));
    scene.Frames(1);
    // Counts a shot without a tap, so the level's single bullet is used before the revive.
    level->HandlePlayerShoot();
    level->Revive();
    level->SetContinueGame();
    scene.Frames(1);
    ASSERT_EQ(scene.gun->PlayerState(), PlayerState::Player_Living);
    scene.TapAt(0.8f);
    scene.Frames(1);
    // The revive leaves exactly the advert's extra bullets, with none carried over from before,
    // and the tap takes one of them.
    EXPECT_EQ(level->TotalBullet(), level->extraBulletAfterWatchingAd - 1);
}

TEST(GameplayGun, PlayerDiedPlaysTheFailSound) {
    GameplayScene scene;
    scene.AddLevel(Level(1, 0));
    scene.Frames(1);
    // No frame runs between this call and the checks, so the state and the sound must both change
    // within the call itself.
    scene.gun->PlayerDied();
    EXPECT_EQ(scene.gun->PlayerState(), PlayerState::Player_Died);
    EXPECT_EQ(scene.OneShots("levelFailed"), 1u);
}
