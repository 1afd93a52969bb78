// The screens' share of a frame: a coin count that stores every step (and its pending share) while
// eight screen tweens run on the view manager, with heap allocations per frame. The counts and tweens
// are restarted as they end, so every measured frame carries the full load.
#include "bench/AllocationCounter.h"
#include "platform/factory/StandardEngine.h"
#include "platform/ui/RectTransform.h"
#include "screens/flow/ViewManager.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 8;
constexpr int kFramesPerRound = 36;  // a 0.5 s count and tweens, with a little slack

struct ScreenStage {
    Tarnwick::RewardCoinManager* reward = nullptr;
    ViewManager* views = nullptr;
    std::vector<engine::RectTransform*> rects;
};

ScreenStage buildStage(engine::Engine& engine) {
    engine::World::BuildScope build(engine.world());
    ScreenStage stage;
    engine::GameObject* registry = engine.world().createObject("ServicesManager");
    auto* services = registry->addComponent<Tarnwick::ServicesManager>();
    services->coinManager = registry->addComponent<Tarnwick::CoinManager>();
    stage.reward = registry->addComponent<Tarnwick::RewardCoinManager>();
    services->rewardCoinManager = stage.reward;
    engine::GameObject* viewRoot = engine.world().createObject("ViewManager");
    stage.views = viewRoot->addComponent<ViewManager>();
    for (int i = 0; i < kTweens; ++i) {
        stage.rects.push_back(engine.world()
                                  .createObject("Rect", &viewRoot->transform())
                                  ->addComponent<engine::RectTransform>());
    }
    return stage;
}

void startRound(ScreenStage& stage) {
    stage.reward->RewardTotalCoins(100, 0.0f);
    for (engine::RectTransform* rect : stage.rects) {
        stage.views->MoveRect(rect, {0.0f, -200.0f}, {0.0f, 150.0f}, 0.5f);
    }
}

void BM_CoinCountAndTweensFrame(benchmark::State& state) {
    engine::StandardEngine engine;
    ScreenStage stage = buildStage(engine);
    for (int i = 0; i < 2 * kFramesPerRound; ++i) {
        if (i % kFramesPerRound == 0) startRound(stage);
        engine.runFrame(kFrame);
    }
    std::size_t frames = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        if (frames % kFramesPerRound == 0) startRound(stage);
        engine.runFrame(kFrame);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_CoinCountAndTweensFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
