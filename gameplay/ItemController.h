#pragma once
// A coin. It rests on a ring piece and spins about the vertical axis; when its piece is destroyed it
// flies up for half a second, counts itself into the level's collected coins, plays the coin sound and
// effect and disappears (back into the pool).
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace engine {
class MeshRenderer;
}

class ItemController : public engine::Component {
  public:
    static constexpr float kRiseHeight = 5.0f;   // units the collected coin rises
    static constexpr float kRiseSeconds = 0.5f;  // duration of the rise
    // Raised as a coin leaves its destroyed piece, with its world position: the playing view shows the
    // coin on its way to the level's count, which it reaches kRiseSeconds later.
    static engine::Event<engine::Vec3> Released;

    // Template data.
    float minRotatingSpeed = 150.0f;             // degrees per second
    float maxRotatingSpeed = 350.0f;             // degrees per second
    engine::MeshRenderer* meshRender = nullptr;  // its bounds place the collect effect
    float rotatingSpeed = 0.0f;  // degrees per second, drawn when the coin first becomes active

    void HandleCollected();
    // Releases the coin without counting it. Not called by the game.
    void DisableObject();

  protected:
    void start() override;
    void update() override;

  private:
    engine::Task CRMovingUp();
};
