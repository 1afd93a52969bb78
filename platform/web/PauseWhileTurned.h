#pragma once
// A phone held sideways gets the page's "turn your phone" overlay (web/index.html, the element with
// the id "turn") over the game, so the player no longer sees the level: the game pauses as for a
// hidden tab (a level in progress opens its pause panel) until the phone is upright again. The time
// then goes on, but the level stays behind its pause panel until the player resumes it.
namespace engine {
class Engine;
}

namespace engine::web {

class PauseWhileTurned {
  public:
    // Once per frame, before the engine's.
    void update(Engine& engine);

  private:
    bool turned_ = false;
};

}  // namespace engine::web
