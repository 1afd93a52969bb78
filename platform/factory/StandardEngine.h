#pragma once
// The engine as the game runs it: the UI event system, physics on Box2D, and for each backend that is
// not handed in the headless default: a renderer and audio that record what they are asked, platform
// services that record links and shares, the save in memory, HTTP that fails every request without
// touching the network, the assets folder, the system's local time and empty settings. app/ hands in
// the window's backends, the save file and the HTTP client; tests hand in what they fake.
#include "platform/core/Engine.h"

namespace engine {

class StandardEngine : public Engine {
  public:
    explicit StandardEngine(EngineBackends backends = {});
};

}  // namespace engine
