// The home screen: one frame of the "Home" scene with its three turning rings, the selected gun over
// the forest and the whole home view (the coin label refreshed every frame), with heap allocations per
// frame after warm-up; and, headless, the time from the play button to the level's first frame.
#include "app/SceneSources.h"
#include "bench/AllocationCounter.h"
#include "bench/HomeToLevel.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "scenes/SoundLibrary.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 180;  // the home view's entrance and the adverts' first loads

// The game headless on its home screen, settled.
struct HeadlessHome {
    SceneSources sources{false, scenes::SoundLibrary::Making::AtOnce};  // the scenes read it at every load
    std::unique_ptr<engine::StandardEngine> engine;
    std::string error;

    HeadlessHome() {
        engine::EngineBackends backends;
        backends.seed = 5;
        engine = std::make_unique<engine::StandardEngine>(std::move(backends));
        if (!sources.registerWith(*engine, error)) {
            engine.reset();
            return;
        }
        engine->scenes().loadScene("Home");
        for (int i = 0; i < kSettleFrames; ++i) engine->runFrame(kFrame);
    }
    ~HeadlessHome() { engine.reset(); }
};

void BM_HomeFrame(benchmark::State& state) {
    HeadlessHome home;
    if (!home.engine) {
        state.SkipWithError(home.error.c_str());
        return;
    }
    std::size_t frames = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        home.engine->runFrame(kFrame);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(home.engine->world().objectCount());
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayToFirstLevelFrame(benchmark::State& state) {
    bench::PlayToLevel last;
    std::unique_ptr<HeadlessHome> home;
    for (auto _ : state) {
        state.PauseTiming();  // a fresh game for each press, made and settled off the clock
        home.reset();
        home = std::make_unique<HeadlessHome>();
        if (!home->engine) {
            state.SkipWithError(home->error.c_str());
            return;
        }
        engine::Engine& engine = *home->engine;
        state.ResumeTiming();
        last = bench::playToFirstLevelFrame(engine, [&engine] { engine.runFrame(kFrame); });
        if (!last.reached) state.SkipWithError("the level never started");
    }
    state.counters["frames"] = last.frames;
    state.counters["gameSeconds"] = last.gameSeconds;
}
BENCHMARK(BM_PlayToFirstLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
