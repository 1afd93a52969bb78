/*
 * Presses the play button, then runs frames, trying the forest's button after each one until a
 * press succeeds, and stops when the level's scene is active or game time runs out.
 */
#include "bench/HomeToLevel.h"

#include "app/Presses.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace bench {

namespace {

constexpr double kGiveUpSeconds = 10.0;

}  // namespace

PlayToLevel playToFirstLevelFrame(engine::Engine& engine, const std::function<void()>& frame) {
    PlayToLevel result;
    const double start = engine.clock().time();
    result.reached = tapButton(engine, "HomeViewController/playButtonTrans");
    bool chosen = false;
    while (result.reached) {
        frame();
        ++result.frames;
        // Leaves before the time check, so a level that appears just past the limit still counts
        // as reached.
        if (engine.scenes().activeSceneName() == "Ingame") break;  // this frame was the level's first
        if (!chosen) chosen = tapButton(engine, "EnvironmentItem-FOREST/SelectBtn");
        result.reached = engine.clock().time() - start < kGiveUpSeconds;
    }
    result.gameSeconds = engine.clock().time() - start;
    return result;
}

}  // namespace bench
