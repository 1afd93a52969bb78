#pragma once
// Advances the simulated ad service once per frame on the main loop, and stands scaled time still
// while a full-screen advert covers the game (when the service's configuration asks for it), as a
// phone does when the advert takes over the screen.
//
// Put it on the services registry's object, which lives for the run, and hand it the same service as
// the two SDK stand-ins:
//   auto service = std::make_shared<engine::ads::SimulatedAdService>(
//       engine::ads::AdSimulationConfig::fromSettings(engine.settings()));
//   registry->addComponent<engine::ads::AdServiceDriver>()->service = service;
//
// The service runs in lateUpdate(): what it delivers (load answers, the end of an advert) reaches the
// game after the frame's updates and tasks, as a platform callback between two frames would.
//
// While scaled time stands still, waits in scaled seconds (and Engine::runFor) do not advance; a
// full-screen advert still ends by itself after its length in real time, and time runs on again.
#include "platform/core/Component.h"

#include <memory>

namespace engine::ads {

class SimulatedAdService;

class AdServiceDriver : public Component {
  public:
    std::shared_ptr<SimulatedAdService> service;  // wiring

    bool pausesGame() const { return pausing_; }

  protected:
    void lateUpdate() override;
    void onDisable() override;

  private:
    void pauseGame();
    void resumeGame();

    bool pausing_ = false;
    float timeScaleBeforePause_ = 1.0f;
};

}  // namespace engine::ads
