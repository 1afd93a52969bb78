// Drawing on the software renderer (run under xvfb-run when there is no screen): one rendered frame of
// the hardest entry of the level table in the real window at a phone's two common sizes (a screen
// that large: xvfb-run -a -s "-screen 0 1200x2000x24"), beside the floor of the same window (a frame
// that only clears and shows), what such a frame draws, the time from nothing to the first drawn
// frame (window, GL context, shaders, game data, scene), and the process's peak memory.
#include "app/SceneSources.h"
#include "bench/HomeToLevel.h"
#include "gameplay/IngameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlDrawStats.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/SoundLibrary.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Processor time of every thread of the process, the software rasterizer's included: on a busy
// machine it varies less than the wall time.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The window and the game in it, at the hardest level, opened on `firstScene`; null members (and
// `error`) when no window opens.
struct WindowedGame {
    SceneSources sources{false, scenes::SoundLibrary::Making::AtOnce};  // the scenes read it at every load
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::string error;
    int samples = 0;  // of multisampling, as the renderer chose

    explicit WindowedGame(engine::WindowOptions options = {}, const char* firstScene = "Ingame") {
        window = engine::SdlWindow::open(options, error);
        if (!window) return;
        engine::SdlWindow* shown = window.get();
        auto renderer = engine::GlRenderer::create([shown] { shown->swap(); }, kFont, error);
        if (!renderer) return;
        samples = renderer->samples();
        engine::EngineBackends backends;
        backends.seed = 5;
        backends.renderer = std::move(renderer);
        backends.display = window->drawableSize();
        engine = std::make_unique<engine::StandardEngine>(std::move(backends));
        window->attach(*engine);
        engine->preferences().setInt("TARNWICK_SAVED_LEVEL", 1000);  // the open-ended last entry
        if (!sources.registerWith(*engine, error)) {
            engine.reset();
            return;
        }
        engine->scenes().loadScene(firstScene);
        engine->runFrame(0.0f);
    }
    ~WindowedGame() { engine.reset(); }  // GL objects go while the context lives
};

void BM_HardestLevelRenderedFrame(benchmark::State& state) {
    engine::WindowOptions size;
    size.width = static_cast<int>(state.range(0));
    size.height = static_cast<int>(state.range(1));
    WindowedGame game(size);
    if (!game.engine) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) game.engine->runFrame(kFrame);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        game.window->pumpEvents();
        game.engine->runFrame(kFrame);
    }
    state.counters["cpuMsAllThreads"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    const engine::Display display = game.engine->display();
    state.counters["pixels"] = static_cast<double>(display.width) * display.height;
    state.counters["pieces"] = IngameManager::Instance() ? IngameManager::Instance()->TotalTargetPiece() : 0;
    state.counters["peakMB"] = peakMegabytes();
    state.counters["samples"] = game.samples;
}
BENCHMARK(BM_HardestLevelRenderedFrame)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(120);  // the same count in every repetition

// The floor of a drawn frame in this window: clear it and show it, nothing drawn.
void BM_ClearedFrame(benchmark::State& state) {
    engine::WindowOptions size;
    size.width = static_cast<int>(state.range(0));
    size.height = static_cast<int>(state.range(1));
    std::string error;
    const std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open(size, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {  // no events pumped: no game is attached to hear them
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.2f, 0.4f, 0.26f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window->swap();
    }
    state.counters["cpuMsAllThreads"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClearedFrame)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(120);

// What one frame of the hardest level draws (counted over a second of frames): draw calls, the
// blended ones, full-screen passes, and the pixels the draws cover per screen pixel (bounding
// rectangles: an upper bound of the pixels shaded).
void BM_HardestLevelDrawCounts(benchmark::State& state) {
    WindowedGame game;
    if (!game.engine) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) game.engine->runFrame(kFrame);
    engine::GlDrawStats& stats = engine::glDrawStats();
    stats.reset();
    stats.counting = true;
    std::size_t frames = 0;
    for (auto _ : state) {
        game.window->pumpEvents();
        game.engine->runFrame(kFrame);
        ++frames;
    }
    stats.counting = false;
    const engine::Display display = game.engine->display();
    const double perFrame = 1.0 / static_cast<double>(frames);
    state.counters["drawCalls"] = static_cast<double>(stats.drawCalls) * perFrame;
    state.counters["blendedDrawCalls"] = static_cast<double>(stats.blendedDrawCalls) * perFrame;
    state.counters["fullScreenPasses"] = static_cast<double>(stats.fullScreenPasses) * perFrame;
    state.counters["coveredPerScreenPixel"] =
        stats.coveredPixels * perFrame / (static_cast<double>(display.width) * display.height);
}
BENCHMARK(BM_HardestLevelDrawCounts)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_StartToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        WindowedGame game;
        if (!game.engine) {
            state.SkipWithError(game.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(game.engine->renderer().framesRendered());
    }
    state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the home screen's play button to the level's first drawn frame, frames drawn as fast as the
// window can (the screens' own delays are game time: see the gameSeconds counter).
void BM_PlayToFirstDrawnLevelFrame(benchmark::State& state) {
    bench::PlayToLevel last;
    std::unique_ptr<WindowedGame> game;
    for (auto _ : state) {
        state.PauseTiming();  // a fresh game for each press, made and settled off the clock
        game.reset();
        game = std::make_unique<WindowedGame>(engine::WindowOptions{}, "Home");
        if (!game->engine) {
            state.SkipWithError(game->error.c_str());
            return;
        }
        for (int i = 0; i < 180; ++i) game->engine->runFrame(kFrame);
        state.ResumeTiming();
        last = bench::playToFirstLevelFrame(*game->engine, [&game] {
            game->window->pumpEvents();
            game->engine->runFrame(kFrame);
        });
        if (!last.reached) state.SkipWithError("the level never started");
    }
    state.counters["frames"] = last.frames;
    state.counters["gameSeconds"] = last.gameSeconds;
}
BENCHMARK(BM_PlayToFirstDrawnLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
