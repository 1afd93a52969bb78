#pragma once
// One step of the app's loop: the window's events, the bot plans, the engine runs a frame, a due
// screenshot is saved. In a window frames take real time, except under a script, whose steps keep the
// fixed frame time so that they mean the same as headless. Once the run must end (a shutdown signal),
// a step only asks the engine to quit.
#include "app/CommandLine.h"

#include <functional>

namespace engine {
class Engine;
}

class Bot;
class GameWindow;

class FrameLoop {
  public:
    // `bot` and `window` may be null (no bot; headless), and `stopRequested` unset (nothing stops it).
    FrameLoop(engine::Engine& engine, const CommandLine& options, Bot* bot, GameWindow* window,
              std::function<bool()> stopRequested = {})
        : engine_(engine),
          options_(options),
          bot_(bot),
          window_(window),
          stopRequested_(std::move(stopRequested)) {}

    void frame();
    // The frame count or game time the command line asked for has been reached.
    bool limitReached() const;

  private:
    engine::Engine& engine_;
    const CommandLine& options_;
    Bot* bot_;
    GameWindow* window_;
    std::function<bool()> stopRequested_;
    bool screenshotTaken_ = false;
};
