#pragma once
// The game in a browser page: waits for the save folder to load from IndexedDB, then makes the window
// (the page's canvas, WebGL 2), picks the browser's backends (SDL2_mixer sound, the save file in the
// kept folder, HTTP through the browser's fetch, links and sharing through the browser, with the
// desktop's stand-ins where it has no share sheet), builds the scenes and runs one frame per
// animation frame. The page reaches the scripted driver through window.spinshot (platform/web/PageHooks.h).
#include "app/CommandLine.h"
#include "platform/web/PauseWhileTurned.h"
#include "platform/web/PersistentFolder.h"
#include "platform/web/ScreenKeyboard.h"

#include <memory>
#include <string>

class FrameLoop;
class GameWindow;
class SceneSources;
class ScriptDriver;

namespace engine {
class Engine;
}

class WebGame {
  public:
    WebGame();
    ~WebGame();

    // One animation frame; false while nothing is drawn (the save still loading, or the start failed).
    bool frame();

  private:
    // Everything the game needs, once the save folder has loaded; false after showing why not.
    bool start();
    bool fail(const std::string& why);

    engine::web::PersistentFolder saveFolder_;
    engine::web::ScreenKeyboard keyboard_;
    engine::web::PauseWhileTurned turned_;
    const CommandLine options_;  // a browser has no command line: the defaults
    bool started_ = false;
    bool failed_ = false;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<SceneSources> sources_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<ScriptDriver> driver_;
};
