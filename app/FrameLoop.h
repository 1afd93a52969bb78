#pragma once
// One step of the app's loop: the window's events, the bot plans, the engine runs a frame, a due
// screenshot is saved. In a window frames take real time, except under a script, whose steps keep the
// fixed frame time so that they mean the same as headless.
#include "app/CommandLine.h"

namespace engine {
class Engine;
}

class Bot;
class GameWindow;

class FrameLoop {
  public:
    // `bot` and `window` may be null (no bot; headless).
    FrameLoop(engine::Engine& engine, const CommandLine& options, Bot* bot, GameWindow* window)
        : engine_(engine), options_(options), bot_(bot), window_(window) {}

    void frame();
    // The frame count or game time the command line asked for has been reached.
    bool limitReached() const;

  private:
    engine::Engine& engine_;
    const CommandLine& options_;
    Bot* bot_;
    GameWindow* window_;
    bool screenshotTaken_ = false;
};
