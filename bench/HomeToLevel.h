#pragma once
// A player's way from the home screen's play button to the first frame of the level: press PLAY, and as
// soon as the environment list can be pressed, choose the forest; then the frames run until the level
// has drawn its first frame. The press waits for the screens' own moves (0.45 s to the list, 0.2 s
// before the scene change, the loading screen); the rest is the game's work.
#include <functional>

namespace engine {
class Engine;
}

namespace bench {

struct PlayToLevel {
    int frames = 0;            // frames from the press to the level's first frame, both included
    double gameSeconds = 0.0;  // game time they spanned
    bool reached = false;      // the level's first frame came within 10 s of game time
};

// `frame` runs one frame of the game (the window's events and a frame, or a bare engine frame). The
// home screen must be shown and settled.
PlayToLevel playToFirstLevelFrame(engine::Engine& engine, const std::function<void()>& frame);

}  // namespace bench
