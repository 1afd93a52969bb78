#include "platform/web/BrowserMainLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace engine::web {

namespace {

constexpr int kLoggedFrames = 1200;  // about 20 seconds at 60 frames a second

struct Running {
    BrowserMainLoop::Frame frame;
    double lastDrawnMs = -1.0;
};

// clang-format off
EM_JS(void, recordFrame, (double intervalMs, double workMs, int keep), {
    var frames = window.spinshotFrames;
    if (!frames) {
        frames = window.spinshotFrames = {firstMs: performance.now(), log: []};
        out('[info] First frame drawn ' + Math.round(frames.firstMs) + ' ms after the page began loading');
        window.dispatchEvent(new Event('spinshot-first-frame'));  // the page ends its loading screen
    }
    frames.log.push([intervalMs, workMs]);
    if (frames.log.length > keep) frames.log.shift();
});
// clang-format on

void step(void* argument) {
    auto* running = static_cast<Running*>(argument);
    const double start = emscripten_get_now();
    if (!running->frame()) return;
    const double end = emscripten_get_now();
    const double interval = running->lastDrawnMs < 0.0 ? 0.0 : start - running->lastDrawnMs;
    running->lastDrawnMs = start;
    recordFrame(interval, end - start, kLoggedFrames);
}

}  // namespace

void BrowserMainLoop::run(Frame frame) {
    static Running running;
    running.frame = std::move(frame);
    // 0 frames a second: the animation frame's own pace. The last argument makes this call never return.
    emscripten_set_main_loop_arg(step, &running, 0, 1);
    std::abort();  // not reached
}

}  // namespace engine::web
