// One frame of the gun screen: the "Character" scene with its previews and the shipped gun list, the
// coin label counting a purchase down, and the list snapping from item to item; with heap allocations
// per frame once warm. The second figure adds a finger that drags the list one way and the other, lets
// it go and taps an item: its press and release frames are measured with the rest.
#include "app/SceneSources.h"
#include "bench/AllocationCounter.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/SoundLibrary.h"
#include "screens/character/CharacterItemController.h"
#include "screens/character/CharacterViewController.h"
#include "screens/character/ScrollviewSnap.h"
#include "screens/flow/ViewManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerRound = 32;  // a drag of 6 frames, a 0.3 s snap, a tap, a little slack
constexpr float kDragPixels = 300.0f;

struct Stage {
    SceneSources sources{false, scenes::SoundLibrary::Making::AtOnce};
    engine::StandardEngine engine;
    CharacterViewController* view = nullptr;

    bool open(std::string& error) {
        engine.preferences().setInt("TOTALCOINS", 1'000'000);
        if (!sources.registerWith(engine, error)) return false;
        engine.scenes().loadScene("Character");
        engine.runFrame(kFrame);
        engine.runFrame(kFrame);
        view = ViewManager::Instance()->CharacterViewController();
        return true;
    }
    engine::Vec2 centreOf(const engine::Component& element) const {
        return element.gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    }
};

// Rounds of `step(frameInRound, round)` then one frame; allocations counted once four rounds are done.
void measure(benchmark::State& state, Stage& stage, const std::function<void(int, int)>& step) {
    int frame = 0;
    const auto runOne = [&] {
        step(frame % kFramesPerRound, frame / kFramesPerRound);
        stage.engine.runFrame(kFrame);
        ++frame;
    };
    for (int i = 0; i < 4 * kFramesPerRound; ++i) runOne();
    std::size_t frames = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        runOne();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(frames);
    state.counters["items"] = static_cast<double>(stage.view->dicCharacterItemControl.size());
}

void BM_CharacterSceneFrame(benchmark::State& state) {
    Stage stage;
    std::string error;
    if (!stage.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ScrollviewSnap& snap = *stage.view->characterItemScroll->gameObject().getComponent<ScrollviewSnap>();
    engine::RectTransform& content = *stage.view->characterItemScroll->content;
    auto* reward = Tarnwick::ServicesManager::Instance()->RewardCoinManager();
    measure(state, stage, [&](int frame, int round) {
        if (frame != 0) return;
        // Left half an item beyond the next one, the list snaps on; the coin label counts down.
        const float step = round % 4 < 2 ? -1.0f : 1.0f;
        content.setAnchoredPosition({content.anchoredPosition().x + step * 240.0f * 1.4f, 0.0f});
        snap.OnEndDrag();
        reward->RemoveTotalCoins(0.0f, 1);
    });
}
BENCHMARK(BM_CharacterSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_CharacterSceneFingerFrame(benchmark::State& state) {
    Stage stage;
    std::string error;
    if (!stage.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::Vec2 start = stage.centreOf(*stage.view->characterItemScroll);
    engine::Input& input = stage.engine.input();
    measure(state, stage, [&](int frame, int round) {
        const float direction = round % 2 == 0 ? -1.0f : 1.0f;
        if (frame == 0) input.queuePointerDown(start);
        if (frame >= 1 && frame <= 6)
            input.queuePointerMove(start +
                                   engine::Vec2{direction * kDragPixels * static_cast<float>(frame) / 6, 0});
        if (frame == 7) input.queuePointerUp(start + engine::Vec2{direction * kDragPixels, 0});
        if (frame == 28) input.queueTap(stage.centreOf(*stage.view->dicCharacterItemControl[1]));
    });
}
BENCHMARK(BM_CharacterSceneFingerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
