/*
 * Drives the engine one frame per call to frame(), while limitReached() reads the engine's clock
 * so that the caller can decide when to stop.
 */
#include "app/FrameLoop.h"

#include "app/Bot.h"
#include "app/GameWindow.h"
#include "platform/base/Log.h"
#include "platform/base/PixelImage.h"
#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"

namespace {

bool writePng(engine::Engine& engine, const std::string& file) {
    engine::PixelImage image;
    return engine.renderer().capture(image) && engine::writePngFile(image, file);
}

}  // namespace

void FrameLoop::frame() {
    if (stopRequested_ && stopRequested_()) {
        engine_.requestQuit();
        return;
    }
    float seconds = options_.frameTime;
    if (window_) {
        window_->pumpEvents();
        if (options_.scriptPath.empty())
            seconds = window_->waitForNextFrame(engine_.clock().targetFrameRate());
    }
    if (bot_) bot_->beforeFrame();
    engine_.runFrame(seconds);
    // The small margin makes up for rounding in summed frame times. The flag is set before the
    // write, so a failed save is logged once and not retried.
    if (options_.screenshotAt && !screenshotTaken_ &&
        engine_.clock().time() + 1e-6 >= *options_.screenshotAt) {
        screenshotTaken_ = true;
        if (!writePng(engine_, options_.screenshotPath))
            engine::log::error("App: could not save the screenshot " + options_.screenshotPath);
    }
}

bool FrameLoop::limitReached() const {
    // A frame limit is looked at first; the parser refuses both limits together.
    if (options_.frames) return static_cast<long long>(engine_.clock().frameCount()) >= *options_.frames;
    if (options_.seconds) return engine_.clock().time() + 1e-6 >= *options_.seconds;
    return false;
}
