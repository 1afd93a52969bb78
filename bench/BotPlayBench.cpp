// Real play, as the bot plays it headless at the hardest entry of the level table: bullets hit, pieces
// explode, coins fly, effects play, and attempt follows attempt (result screen, scene rebuilt).
//  - BM_BotPlayFrame: one frame of that play; `allocs/playFrame` counts heap allocations in every frame
//    of play (the level playing before and after the frame), as the player meets them, frames in which
//    a pool clones one more object included (`clones/attempt` counts those clones; `worstPlayFrame` is
//    the most allocations one play frame made);
//  - BM_BotAttempt: one whole attempt, from the scene's rebuild to the next one.
#include "app/Bot.h"
#include "app/SceneSources.h"
#include "bench/AllocationCounter.h"
#include "data/IngameState.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PoolManager.h"
#include "platform/core/FrameClock.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SoundLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long long kEndlessAttempts = 1LL << 40;

// The game as the app runs it headless, with the bot playing attempt after attempt.
struct BotGame {
    SceneSources sources{false, scenes::SoundLibrary::Making::AtOnce};
    engine::StandardEngine engine{seeded()};
    std::ostringstream report;
    std::unique_ptr<Bot> bot;
    std::string error;

    static engine::EngineBackends seeded() {
        engine::EngineBackends backends;
        backends.seed = 7;
        return backends;
    }

    BotGame() {
        engine.preferences().setInt("TARNWICK_SAVED_LEVEL", 1000);  // the open-ended last entry
        if (!sources.registerWith(engine, error)) return;
        engine.scenes().loadScene("Ingame");
        bot = std::make_unique<Bot>(engine, 7, kEndlessAttempts, report);
        engine.runFrame(0.0f);
    }

    void frame() {
        bot->beforeFrame();
        engine.runFrame(kFrame);
        report.str({});  // one line per attempt would pile up over a long run
    }
};

bool playing() {
    const IngameManager* level = IngameManager::Instance();
    return level && level->IngameState() == Tarnwick::IngameState::Ingame_Playing;
}

// Objects in the level's pools and effect lists.
std::size_t pooledObjects() {
    const PoolManager* pools = PoolManager::Instance();
    const EffectManager* effects = EffectManager::Instance();
    if (!pools || !effects) return 0;
    return pools->listCoinControl.size() + pools->listBulletControl.size() + pools->listTargetControl.size() +
           effects->listTargetExplodeEffect.size() + effects->listCollectCoinEffect.size();
}

void BM_BotPlayFrame(benchmark::State& state) {
    BotGame game;
    if (!game.bot) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    while (game.bot->attemptsPlayed() < 1) game.frame();  // the first attempt warms up
    std::size_t playFrames = 0;
    std::size_t playAllocations = 0;
    std::size_t clones = 0;
    std::size_t worstFrame = 0;
    const long long attemptsBefore = game.bot->attemptsPlayed();
    for (auto _ : state) {
        const IngameManager* before = IngameManager::Instance();
        const bool wasPlaying = playing();
        const std::size_t pooledBefore = pooledObjects();
        const std::size_t allocationsBefore = bench::allocationCount();
        game.frame();
        const std::size_t allocations = bench::allocationCount() - allocationsBefore;
        if (!wasPlaying || !playing() || IngameManager::Instance() != before) continue;
        clones += pooledObjects() - pooledBefore;
        ++playFrames;
        playAllocations += allocations;
        worstFrame = std::max(worstFrame, allocations);
    }
    const auto attempts = static_cast<double>(game.bot->attemptsPlayed() - attemptsBefore);
    state.counters["allocs/playFrame"] =
        playFrames ? static_cast<double>(playAllocations) / static_cast<double>(playFrames) : 0.0;
    state.counters["worstPlayFrame"] = static_cast<double>(worstFrame);
    state.counters["playFrames"] = static_cast<double>(playFrames);
    state.counters["attempts"] = attempts;
    state.counters["clones/attempt"] = attempts > 0 ? static_cast<double>(clones) / attempts : 0.0;
}
BENCHMARK(BM_BotPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_BotAttempt(benchmark::State& state) {
    BotGame game;
    if (!game.bot) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    while (game.bot->attemptsPlayed() < 1) game.frame();
    std::size_t frames = 0;
    for (auto _ : state) {
        const long long ended = game.bot->attemptsPlayed();
        while (game.bot->attemptsPlayed() == ended) {
            game.frame();
            ++frames;
        }
    }
    state.counters["frames/attempt"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotAttempt)->Unit(benchmark::kMillisecond);

}  // namespace
