// Rings, pieces and coins: the layout over frames, the material, the turning and its direction toggle,
// the coin's place on its piece and its flight when the piece explodes.
#include "GameplayFixture.h"

#include "gameplay/EffectManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/TargetController.h"
#include "gameplay/TargetPieceController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "services/CoinManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace gameplay_test;
using Tarnwick::RotateDirection;
using Tarnwick::TargetSize;

namespace {

// The counts are passed on as they are, so a test can ask for more pieces or coins than a ring can
// show. The colour has three different channels, so a mixed-up channel would be noticed.
Tarnwick::TargetData Data(int pieces, int coins, RotateDirection direction = RotateDirection::CLOCK_WISE,
                          float speed = 30.0f) {
    Tarnwick::TargetData data;
    data.SetTargetPieceNumber(pieces);
    data.SetCoinNumber(coins);
    data.SetRotateDirection(direction);
    data.SetRotatingSpeed(speed);
    data.SetTargetColor({1.0f, 0.5f, 0.25f, 1.0f});
    return data;
}

// A ring from the pool, set active and set up as the in-game manager does, before the first frame.
TargetController* SetUpRing(GameplayScene& scene, const Tarnwick::TargetData& data) {
    // OnSetup already shows the first piece, so a test that counts frames after this call starts
    // with one piece on view, not none.
    TargetController* ring = scene.pools->GetTargetControl(TargetSize::SMALL);
    ring->gameObject().setActive(true);
    ring->OnSetup(data);
    return ring;
}

// Reads each piece's own active flag, so the result does not depend on whether the ring above it
// is active.
int ShownCount(const TargetController& ring) {
    int shown = 0;
    for (const TargetPieceController* piece : ring.targetPieceControls)
        shown += piece->gameObject().activeSelf() ? 1 : 0;
    return shown;
}

// The change of yaw over one frame, in (-180, 180].
float YawStep(float before, float after) {
    // Yaw wraps at 360, so a plain difference can be a whole turn off. From 359.8 to 0.3 the
    // difference is -359.5, and adding 360 gives the real step of 0.5.
    float step = std::fmod(after - before, 360.0f);
    if (step > 180.0f) step -= 360.0f;
    if (step <= -180.0f) step += 360.0f;
    return step;
}

}  // namespace

// With 12 pieces the set-up shows one and frames 1 to 11 one more each. Frame 12 finds nothing
// left to show, marks the layout as done and makes the first turn.
TEST(TargetRing, ShowsOnePiecePerFrameThenStartsTurningOneFrameLater) {
    GameplayScene scene;
    TargetController* ring = SetUpRing(scene, Data(12, 0));
    EXPECT_EQ(ShownCount(*ring), 1) << "the first piece is shown during the set-up";
    for (int frame = 1; frame < 12; ++frame) {
        scene.Frames(1);
        EXPECT_EQ(ShownCount(*ring), frame + 1);
        EXPECT_FALSE(ring->isDoneDisableTargets);
    }
    const float yaw = ring->transform().eulerAngles().y;
    EXPECT_FLOAT_EQ(yaw, 0.0f) << "no turning during the layout";
    scene.Frames(1);
    EXPECT_TRUE(ring->isDoneDisableTargets);
    EXPECT_NE(ring->transform().eulerAngles().y, yaw) << "turning from the frame after the last piece";
}

TEST(TargetRing, TheLayoutShowsDistinctRandomPiecesAndTheRestStayHidden) {
    GameplayScene scene;
    TargetController* ring = SetUpRing(scene, Data(5, 0));
    // Set-up and four frames show the five pieces and the fifth frame ends the layout; the sixth
    // shows that no further piece appears.
    scene.Frames(6);
    EXPECT_EQ(ShownCount(*ring), 5);
    // A picked piece leaves this list, which is what keeps it from being picked twice: 12 pieces
    // less 5 picked leaves 7.
    EXPECT_EQ(ring->listTargetPieceControl.size(), 7u) << "the pieces never picked";
    std::set<const TargetPieceController*> hidden(ring->listTargetPieceControl.begin(),
                                                  ring->listTargetPieceControl.end());
    // Each piece must be either shown or still in the list, never both and never neither.
    for (const TargetPieceController* piece : ring->targetPieceControls)
        EXPECT_NE(piece->gameObject().activeSelf(), hidden.count(piece) == 1);
}

TEST(TargetRing, MorePiecesThanTheRingHasShowsThemAll) {
    GameplayScene scene;
    TargetController* ring = SetUpRing(scene, Data(20, 0));
    // The request for 20 stops at the 12 pieces there are: 11 frames after the set-up show the
    // last, the 12th ends the layout, and one is to spare.
    scene.Frames(13);
    EXPECT_EQ(ShownCount(*ring), 12);
    EXPECT_TRUE(ring->isDoneDisableTargets);
}

TEST(TargetRing, ARingWithoutPiecesTurnsOnItsFirstFrame) {
    GameplayScene scene;
    TargetController* ring = SetUpRing(scene, Data(0, 3));
    // With nothing to lay out, the set-up itself ends the layout, so turning need not wait a
    // frame.
    EXPECT_TRUE(ring->isDoneDisableTargets);
    EXPECT_EQ(ShownCount(*ring), 0);
    const float yaw = ring->transform().eulerAngles().y;
    scene.Frames(1);
    EXPECT_NE(ring->transform().eulerAngles().y, yaw);
    // Three coins were asked for, but a coin is only taken from the pool for a piece that is
    // shown.
    EXPECT_TRUE(scene.pools->listCoinControl.empty());
}

TEST(TargetRing, AllPiecesShareOneNewSelfIlluminatedMaterialOfTheRingsColour) {
    GameplayScene scene;
    TargetController* ring = SetUpRing(scene, Data(3, 0));
    const auto material = ring->targetPieceControls.front()->meshRenderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shaderName(), TargetController::kRingShaderName);
    EXPECT_TRUE(material->emission());
    EXPECT_EQ(material->color(), (engine::Color{1.0f, 0.5f, 0.25f, 1.0f}));
    // Compares pointers, not colours: the pieces must hold the very same material object.
    for (const TargetPieceController* piece : ring->targetPieceControls)
        EXPECT_EQ(piece->meshRenderer->sharedMaterial(), material);

    TargetController* other = scene.pools->GetTargetControl(TargetSize::SMALL);
    ASSERT_NE(other, ring);
    other->gameObject().setActive(true);
    // Set up with the same data as the first ring, so the materials can differ only by being
    // separate objects.
    other->OnSetup(Data(3, 0));
    EXPECT_NE(other->targetPieceControls.front()->meshRenderer->sharedMaterial(), material)
        << "rings never share";
}

TEST(TargetRing, TurnsAgainstItsDirectionForRandSecondsThenWithIt) {
    struct Case {
        RotateDirection direction;
        float firstPhaseSign;  // of the yaw's change during the first phase
    };
    for (const Case c :
         {Case{RotateDirection::CLOCK_WISE, -1.0f}, Case{RotateDirection::ANTI_CLOCK_WISE, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        GameplayScene scene;
        constexpr float kSpeed = 30.0f;
        TargetController* ring = SetUpRing(scene, Data(0, 0, c.direction, kSpeed));
        scene.Frames(1);  // the ring's first frame: the toggle's timer starts before it
        ASSERT_GE(ring->rand, 10);
        ASSERT_LE(ring->rand, 14);
        // At 60 frames a second a phase of 10 to 14 seconds is 600 to 840 frames.
        const int phaseFrames = ring->rand * 60;
        // Runs to just short of three phases, which takes in two flips: against the direction,
        // with it, then against it again.
        for (int frame = 1; frame < 3 * phaseFrames; ++frame) {
            const float before = ring->transform().eulerAngles().y;
            scene.Frames(1);
            // Skips the last frame of a phase and the first two of the next, because the flip may
            // fall a frame to either side of the exact count.
            const int intoPhase = frame % phaseFrames;
            if (intoPhase < 2 || intoPhase > phaseFrames - 2) continue;  // the frames at a flip
            // With rand at 10, frame 650 is in phase 650 / 600 = 1, an odd one, so the sign is
            // reversed. The size of each step is 30 / 60 = 0.5 degrees.
            const float sign = (frame / phaseFrames) % 2 == 0 ? c.firstPhaseSign : -c.firstPhaseSign;
            ASSERT_NEAR(YawStep(before, ring->transform().eulerAngles().y), sign * kSpeed * kFrame, 5e-3f)
                << "frame " << frame;
        }
    }
}

TEST(TargetCoin, CoinsGoOnTheFirstPiecesPickedAndNeverMoreThanTheShownPieces) {
    struct Case {
        int pieces;
        int coins;
        int expectedCoins;
    };
    // More coins than pieces, fewer coins than pieces, and none at all.
    for (const Case c : {Case{3, 5, 3}, Case{6, 2, 2}, Case{4, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces, " << c.coins << " coins");
        GameplayScene scene;
        TargetController* ring = SetUpRing(scene, Data(c.pieces, c.coins));
        // The set-up has shown one piece already, so as many frames as pieces is one more than the
        // layout needs.
        scene.Frames(c.pieces);
        int withCoin = 0;
        for (const TargetPieceController* piece : ring->targetPieceControls) {
            if (!piece->coinControl) continue;
            ++withCoin;
            EXPECT_TRUE(piece->gameObject().activeSelf());
            EXPECT_TRUE(piece->coinControl->gameObject().activeInHierarchy());
            EXPECT_EQ(piece->coinControl->transform().parent(), &piece->transform()) << "turns with its ring";
        }
        EXPECT_EQ(withCoin, c.expectedCoins);
    }
}

TEST(TargetCoin, ACoinSits015AboveTheTopOfItsPiece) {
    GameplayScene scene;
    TargetPieceController* piece = scene.AddPiece(0.0f);
    // The fixture's pieces are 0.4 high: centre the bounds on (1, 0, 2).
    piece->transform().setPosition({1.0f, 0.0f, 2.0f});
    // Without any tilt the piece's height lies along y, which the expected height below relies on.
    piece->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    piece->CreateCoin();
    ASSERT_NE(piece->coinControl, nullptr);
    // Half of the 0.4 height reaches the top of the piece and 0.15 more is the gap, so y is 0.2 +
    // 0.15 = 0.35.
    const engine::Vec3 position = piece->coinControl->transform().position();
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.35f, 1e-5f);
    EXPECT_NEAR(position.z, 2.0f, 1e-5f);
}

TEST(TargetCoin, AnExplodedPiecesCoinRisesFiveUnitsInHalfASecondAndCountsOnce) {
    GameplayScene scene;
    scene.Frames(1);
    TargetPieceController* piece = scene.AddPiece(2.0f);
    piece->CreateCoin();
    // Kept here because HandleExplode clears the piece's own pointer to the coin.
    ItemController* coin = piece->coinControl;
    scene.Frames(1);
    const engine::Vec3 start = coin->transform().position();

    piece->HandleExplode();
    EXPECT_FALSE(piece->gameObject().activeSelf());
    EXPECT_EQ(piece->coinControl, nullptr);
    EXPECT_EQ(coin->transform().parent(), nullptr);
    EXPECT_TRUE(coin->gameObject().activeInHierarchy()) << "it keeps flying while its piece is hidden";
    EXPECT_EQ(scene.OneShots("targetExplode"), 1u);
    ASSERT_EQ(scene.effects->listTargetExplodeEffect.size(), 1u);
    // The coin sat 0.35 above the centre of its piece, so going down by that much from its start
    // finds where the explosion belongs.
    const engine::Vec3 explosion = scene.effects->listTargetExplodeEffect.front()->transform().position();
    EXPECT_NEAR(glm::distance(explosion, start - engine::Vec3(0.0f, 0.35f, 0.0f)), 0.0f, 1e-5f)
        << "the piece's centre";

    // The first step of the flight ran inside HandleExplode; 30 frame times make the half second.
    float previousRise = 0.0f;
    for (int frame = 1; frame < 30; ++frame) {
        scene.Frames(1);
        // The rise eases out along a cubic: f runs from -1 to 0 over the half second, and the + 1
        // counts the step made inside HandleExplode. At frame 14, f is 15 / 30 - 1 = -0.5 and the
        // rise is 5 * (1 - 0.125) = 4.375.
        const float f = static_cast<float>(frame + 1) * kFrame / 0.5f - 1.0f;
        const float rise = coin->transform().position().y - start.y;
        EXPECT_NEAR(rise, 5.0f * (1.0f + f * f * f), 1e-4f) << "frame " << frame;
        EXPECT_GT(rise, previousRise);
        previousRise = rise;
        EXPECT_EQ(scene.coins->CollectedCoins(), 0);
    }
    EXPECT_NEAR(coin->transform().position().y - start.y, 5.0f, 1e-4f);
    EXPECT_TRUE(coin->gameObject().activeSelf()) << "counts on the step after it arrived";
    scene.Frames(1);
    EXPECT_EQ(scene.coins->CollectedCoins(), 1);
    EXPECT_EQ(scene.OneShots("coin"), 1u);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    ASSERT_EQ(scene.effects->listCollectCoinEffect.size(), 1u);
    // The coin ended 5 units up, and its effect appears 0.05 above that.
    EXPECT_NEAR(scene.effects->listCollectCoinEffect.front()->transform().position().y, start.y + 5.05f,
                1e-4f);
    // Another second of frames shows that the finished flight does not count the coin again.
    scene.Frames(60);
    EXPECT_EQ(scene.coins->CollectedCoins(), 1);
}

TEST(TargetCoin, ACoinSpinsAtTheSpeedItDrewWhenFirstActive) {
    GameplayScene scene;
    TargetPieceController* piece = scene.AddPiece(2.0f);
    piece->CreateCoin();
    ItemController* coin = piece->coinControl;
    scene.Frames(1);
    const float speed = coin->rotatingSpeed;
    EXPECT_GE(speed, coin->minRotatingSpeed);
    EXPECT_LE(speed, coin->maxRotatingSpeed);
    // Measured over a single frame, with YawStep taking care of a turn past 360.
    const float before = coin->transform().eulerAngles().y;
    scene.Frames(1);
    EXPECT_NEAR(YawStep(before, coin->transform().eulerAngles().y), speed * kFrame, 1e-3f);

    coin->DisableObject();
    EXPECT_EQ(coin->transform().parent(), nullptr);
    // Getting the same object back shows that DisableObject made it free for reuse, not merely
    // hidden.
    EXPECT_EQ(scene.pools->GetCoinControl(), coin) << "back in the pool";
    coin->gameObject().setActive(true);
    scene.Frames(1);
    // Compared exactly: a second draw from the range would almost surely give another value.
    EXPECT_EQ(coin->rotatingSpeed, speed) << "a reused coin keeps its speed";
}
