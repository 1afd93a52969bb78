// The pools of the level: free objects are the inactive ones, clones only when none is free, rings
// looked up by size, and the effects with their 2-second life.
#include "GameplayFixture.h"

#include "gameplay/BulletController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/TargetController.h"
#include "platform/base/Assert.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <set>

using namespace gameplay_test;
using Tarnwick::TargetSize;

// Asking the pool does not reserve anything. An object counts as taken once its game object is
// active, so a caller must activate what it got before asking again, or it receives the same
// pointer twice.
TEST(PoolManagerObjects, AFreeObjectIsReusedAndClonesAreMadeOnlyWhenAllAreInUse) {
    GameplayScene scene;
    PoolManager& pools = *scene.pools;
    BulletController* first = pools.GetBulletControl();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "handed out inactive";
    EXPECT_NE(first, pools.bulletControlTemplate);
    EXPECT_EQ(first->targetLayer, pools.bulletControlTemplate->targetLayer) << "a clone of the template";
    EXPECT_EQ(pools.GetBulletControl(), first) << "still free: never set active";

    std::set<BulletController*> flying;
    // Activating inside the loop is what makes the pool grow. The first pass takes the clone
    // already made above, the next two find nothing inactive, so the list goes 1, 2, 3 and the set
    // ends with three different pointers.
    for (int i = 0; i < 3; ++i) {
        BulletController* bullet = pools.GetBulletControl();
        bullet->gameObject().setActive(true);
        flying.insert(bullet);
    }
    EXPECT_EQ(flying.size(), 3u);
    EXPECT_EQ(pools.listBulletControl.size(), 3u);
    (*flying.begin())->gameObject().setActive(false);
    // The set orders by address, so begin() need not be the bullet that was made first. The pool
    // has to find the inactive one wherever it sits in its list.
    EXPECT_EQ(pools.GetBulletControl(), *flying.begin());
    EXPECT_EQ(pools.listBulletControl.size(), 3u);

    ItemController* coin = pools.GetCoinControl();
    ASSERT_NE(coin, nullptr);
    // Coins have their own list: the three bullets above do not count here.
    EXPECT_EQ(pools.listCoinControl.size(), 1u);
}

TEST(PoolManagerObjects, AnObjectUnderAnInactiveParentIsFree) {
    GameplayScene scene;
    ItemController* coin = scene.pools->GetCoinControl();
    engine::GameObject* holder = scene.engine.world().createObject("Holder");
    coin->transform().setParent(&holder->transform());
    coin->gameObject().setActive(true);
    // The coin is active under an active holder, so the pool has to make a second one, which stays
    // inactive.
    EXPECT_NE(scene.pools->GetCoinControl(), coin);
    holder->setActive(false);
    // Both coins are free now, the first through its parent although it was itself set active, the
    // second because it was never activated. The older one is expected, so the search must look at
    // the parents' state too.
    EXPECT_EQ(scene.pools->GetCoinControl(), coin);
}

// A pooled object destroyed during the scene looks free (it is inactive) but is about to be freed: a
// debug build stops at the pool that would hand it out.
TEST(PoolManagerObjects, APooledObjectDestroyedDuringTheSceneStopsADebugBuild) {
    if (!engine::kAssertionsChecked) GTEST_SKIP() << "a release build: invariants are not checked";
    // In this style the child process starts the test program anew and runs up to the death
    // statement, instead of continuing from a bare fork, which is unreliable once other threads
    // exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scene is built inside the statement, so the destroyed bullet and the failing request
    // exist in the child process alone. The text is matched against what the child prints to its
    // error stream.
    EXPECT_DEATH(
        {
            GameplayScene scene;
            BulletController* bullet = scene.pools->GetBulletControl();
            scene.engine.world().destroy(&bullet->gameObject());
            scene.pools->GetBulletControl();
        },
        "pooled objects are never destroyed during a scene");
}

TEST(PoolManagerRings, RingsAreLookedUpBySizeAndAMissingSizeGivesNone) {
    GameplayScene scene(7, {RingShape{TargetSize::SMALL, 4, 3.0f}, RingShape{TargetSize::MEDIUM, 6, 5.0f}});
    PoolManager& pools = *scene.pools;
    TargetController* medium = pools.GetTargetControl(TargetSize::MEDIUM);
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(medium->TargetSize(), TargetSize::MEDIUM);
    // The 6 comes from the MEDIUM shape given to the scene. SMALL has 4, so a ring cloned from the
    // wrong shape would show here.
    EXPECT_EQ(medium->targetPieceControls.size(), 6u);
    EXPECT_EQ(pools.GetTargetControl(TargetSize::MEDIUM), medium) << "not activated in between";

    medium->gameObject().setActive(true);
    TargetController* second = pools.GetTargetControl(TargetSize::MEDIUM);
    EXPECT_NE(second, medium);
    TargetController* small = pools.GetTargetControl(TargetSize::SMALL);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->TargetSize(), TargetSize::SMALL);
    // Rings of different sizes share one list: the active medium ring, its second clone and the
    // small one make three.
    EXPECT_EQ(pools.listTargetControl.size(), 3u);

    // No BIG shape was given to this scene. The failed lookup must also leave the list at three.
    EXPECT_EQ(pools.GetTargetControl(TargetSize::BIG), nullptr);
    EXPECT_EQ(pools.listTargetControl.size(), 3u);
}

TEST(PoolEffects, AnEffectIsHiddenTwoSecondsAfterItStartedAndBusyUntilThen) {
    GameplayScene scene;
    EffectManager& effects = *scene.effects;
    scene.Frames(1);
    effects.PlayCollectCoinEffect({1.0f, 2.0f, 3.0f});
    ASSERT_EQ(effects.listCollectCoinEffect.size(), 1u);
    engine::ParticleSystem* first = effects.listCollectCoinEffect.front();
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().position(), engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(first->playCount(), 1);

    scene.Frames(60);
    effects.PlayCollectCoinEffect({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(effects.listCollectCoinEffect.size(), 2u) << "the first is still busy";
    // With frames of a sixtieth of a second, the first effect has run 60 + 59 = 119 frames after
    // this line and is still showing. Frame 120 completes its two seconds, while the second
    // effect, started 60 frames later, has half its life left.
    scene.Frames(59);
    EXPECT_TRUE(first->gameObject().activeSelf());
    scene.Frames(1);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(effects.listCollectCoinEffect[1]->gameObject().activeSelf());

    effects.PlayCollectCoinEffect({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(effects.listCollectCoinEffect.size(), 2u) << "the hidden one is reused";
    // Reuse plays the same particle system again and moves it to the new place, hence a count of 2
    // on the old pointer.
    EXPECT_EQ(first->playCount(), 2);
    EXPECT_EQ(first->transform().position(), engine::Vec3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(effects.listTargetExplodeEffect.empty()) << "each effect has its own pool";
}

namespace {

// A second instance of a scene service replaces the first one's object; the older one's end does not
// unregister the newer one.
template <class Service>
void ExpectNewestInstanceWins(GameplayScene& scene, Service* older) {
    ASSERT_EQ(Service::Instance(), older);
    engine::GameObject* newer = scene.engine.world().createObject("Newer");
    auto* replacement = newer->addComponent<Service>();
    EXPECT_EQ(Service::Instance(), replacement);
    EXPECT_TRUE(older->gameObject().isDestroyed());
    scene.engine.world().destroy(newer);
    // Destroying the registered instance clears the registration at once, with no frame in
    // between, and the older one does not come back.
    EXPECT_EQ(Service::Instance(), nullptr);
}

}  // namespace

TEST(PoolManagerInstance, TheNewestPoolAndEffectManagersWin) {
    GameplayScene scene;
    ExpectNewestInstanceWins(scene, scene.pools);
    // PoolManager::Instance() is already null by now, so the effect manager is replaced in a scene
    // without a registered pool.
    ExpectNewestInstanceWins(scene, scene.effects);
}
