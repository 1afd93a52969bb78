// The camera shake: 0.15 s after Shake() the camera jitters in the horizontal plane within
// shakeAmount, never changes height, and comes home; overlapping shakes come home too.
#include "GameplayFixture.h"

#include "gameplay/CameraController.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gameplay_test;

namespace {

const engine::Vec3 kHome{0.0f, 12.0f, 0.0f};

// Runs frames until no shake runs (at most `limit`), checking every frame's pose; returns the frames.
int RunShake(GameplayScene& scene, int limit = 200) {
    int frames = 0;
    do {
        scene.Frames(1);
        ++frames;
        const engine::Vec3 p = scene.camera->transform().position();
        EXPECT_EQ(p.y, kHome.y) << "the height never changes";
        EXPECT_LE(std::hypot(p.x - kHome.x, p.z - kHome.z), scene.cameraControl->shakeAmount + 1e-6f);
    } while (scene.cameraControl->IsShaking() && frames < limit);
    return frames;
}

}  // namespace

TEST(CameraShake, ASingleShakeStartsAfter015SecondsAndLeavesTheCameraExactlyHome) {
    GameplayScene scene;
    scene.Frames(1);
    scene.cameraControl->Shake();
    scene.Frames(8);
    EXPECT_EQ(scene.camera->transform().position(), kHome) << "still waiting";
    EXPECT_FALSE(scene.cameraControl->IsShaking());
    scene.Frames(1);  // 0.15 s
    EXPECT_TRUE(scene.cameraControl->IsShaking());
    EXPECT_NE(scene.camera->transform().position(), kHome);
    // A budget of 0.5 used at 1.5 per second of frame time: 20 frames of shaking.
    EXPECT_EQ(RunShake(scene), 20);
    EXPECT_EQ(scene.camera->transform().position(), kHome);
}

TEST(CameraShake, OverlappingShakesAlwaysBringTheCameraHome) {
    GameplayScene scene;
    scene.Frames(1);
    for (int start = 0; start < 4; ++start) {
        scene.cameraControl->Shake();
        scene.Frames(5);
    }
    scene.Frames(4);
    EXPECT_TRUE(scene.cameraControl->IsShaking());
    RunShake(scene);
    EXPECT_EQ(scene.camera->transform().position(), kHome);
}

TEST(CameraShake, DisablingTheControllerMidShakeBringsTheCameraHome) {
    GameplayScene scene;
    scene.Frames(1);
    scene.cameraControl->Shake();
    scene.Frames(12);
    ASSERT_NE(scene.camera->transform().position(), kHome);
    scene.cameraControl->setEnabled(false);
    EXPECT_EQ(scene.camera->transform().position(), kHome);
    scene.cameraControl->setEnabled(true);
    scene.cameraControl->Shake();
    scene.Frames(9);
    RunShake(scene);
    EXPECT_EQ(scene.camera->transform().position(), kHome);
}
