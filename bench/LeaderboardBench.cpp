// The ranking screen when a ranking arrives: from opening the screen (probe, download, conversion) to
// its rows, the longest frame of the run in milliseconds, for a board of the usual size and for one at
// the HTTP client's body cap (200,000 short lines, about 1 MB). The frames are timed one by one; the
// longest is the stall a player would see.
#include "data/PreferenceKey.h"
#include "online/LeaderboardManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "scenes/LeaderboardViewBuilder.h"
#include "screens/leaderboard/LeaderboardViewController.h"
#include "services/ServicesManager.h"
#include "tests/ScriptedHttp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerOpening = 120;  // the probe, the download, the conversion and 20 rows at 0.05 s

// `count` lines of a name of `nameLength` letters and a level below 100, in no order. 200,000 lines
// of one-letter names, or 50,000 of 16-letter names (each a heap allocation), fill the HTTP client's
// body cap of 1 MB, as the largest ranking the game can receive does.
std::string rankingOf(int count, int nameLength) {
    std::string body;
    body.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(nameLength + 4));
    for (int i = 0; i < count; ++i)
        body += std::string(static_cast<std::size_t>(nameLength), static_cast<char>('a' + i % 26)) + "|" +
                std::to_string(i * 37 % 100) + "\n";
    return body;
}

// Lines and name length: a usual board, and the two extremes of one at the body cap.
void rankingShapes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({35, 8})->Args({200000, 1})->Args({50000, 16});
    benchmark->Unit(benchmark::kMillisecond)->Iterations(10);
}

struct FrameTimes {
    double real = 0.0;       // seconds
    double processor = 0.0;  // seconds of this thread's processor time
};

FrameTimes now() {
    timespec processor{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &processor);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            static_cast<double>(processor.tv_sec) + static_cast<double>(processor.tv_nsec) * 1e-9};
}

void report(benchmark::State& state, const FrameTimes& longest) {
    state.counters["longest frame ms"] = longest.real * 1000.0;
    state.counters["longest frame cpu ms"] = longest.processor * 1000.0;
}

struct RankingStage {
    explicit RankingStage(std::string ranking) : engine(backends(std::move(ranking))) {
        engine::World::BuildScope build(engine.world());
        engine::GameObject* registry = engine.world().createObject("ServicesManager");
        auto* services = registry->addComponent<Tarnwick::ServicesManager>();
        services->leaderboardManager = registry->addComponent<LeaderboardManager>();
        engine::GameObject* canvas = engine.world().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        view = scenes::buildLeaderboardView(engine.world(), &canvas->transform());
    }

    static engine::EngineBackends backends(std::string ranking) {
        auto script = std::make_shared<fixtures::ScriptedHttp::Script>();
        script->rule = [ranking = std::move(ranking)](const std::string& url) {
            return fixtures::ScriptedHttp::ok(url.ends_with("/pipe") ? ranking : "");
        };
        engine::EngineBackends result;
        result.http = std::make_unique<fixtures::ScriptedHttp>(script);
        return result;
    }

    // Runs the frames of one opening of the screen; the longest one in seconds of real time and of the
    // thread's processor time (which a busy machine's other programs do not lengthen).
    FrameTimes timeTheLongestFrame() {
        FrameTimes longest;
        for (int i = 0; i < kFramesPerOpening; ++i) {
            const FrameTimes start = now();
            engine.runFrame(kFrame);
            const FrameTimes end = now();
            longest.real = std::max(longest.real, end.real - start.real);
            longest.processor = std::max(longest.processor, end.processor - start.processor);
        }
        view->gameObject().setActive(false);
        return longest;
    }
    void open() {
        view->gameObject().setActive(true);
        view->OnShow();
    }

    engine::StandardEngine engine;
    LeaderboardViewController* view = nullptr;
};

// A player with a name opens the screen: the ranking is downloaded, converted and its rows shown.
void BM_RankingArrivalLongestFrame(benchmark::State& state) {
    RankingStage stage(rankingOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    stage.engine.preferences().setString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK, "Ann");
    FrameTimes longest;
    for (auto _ : state) {
        stage.open();
        const FrameTimes opening = stage.timeTheLongestFrame();
        longest = {std::max(longest.real, opening.real), std::max(longest.processor, opening.processor)};
    }
    report(state, longest);
    state.counters["rows"] = static_cast<double>(stage.view->listLeaderboardItemControl.size());
}
BENCHMARK(BM_RankingArrivalLongestFrame)->Apply(rankingShapes);

// A first-time player presses OK on a free name: the ranking is downloaded and searched for it.
void BM_NameCheckLongestFrame(benchmark::State& state) {
    RankingStage stage(rankingOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    FrameTimes longest;
    for (auto _ : state) {
        stage.engine.preferences().setString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK, "");
        stage.open();
        for (int i = 0; i < 3; ++i) stage.engine.runFrame(kFrame);  // the probe's answer: the name panel
        stage.view->usernameInputField->setText("Ann");
        stage.view->ConfirmBtn();
        const FrameTimes opening = stage.timeTheLongestFrame();
        longest = {std::max(longest.real, opening.real), std::max(longest.processor, opening.processor)};
    }
    report(state, longest);
}
BENCHMARK(BM_NameCheckLongestFrame)->Apply(rankingShapes);

}  // namespace
