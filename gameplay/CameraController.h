#pragma once
// Gives the camera a short shake each time a piece explodes. A shake moves the camera only in the
// horizontal plane; its height never changes.
//
// Overlapping shakes: the controller owns the camera's home position while any shake runs. The first
// shake to begin records it, every shake displaces the camera around it, and the last one to end puts
// the camera back, so the camera always returns home however the shakes overlap. A single shake
// records the position 0.15 s after Shake() and restores it when its budget is used up.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

class CameraController : public engine::Component {
  public:
    static CameraController* Instance() { return instance_; }

    static constexpr float kShakeDelay = 0.15f;  // seconds from Shake() to the first displacement

    // Scene data.
    float shakeDuration = 0.5f;   // budget; each shaking frame uses frame time × decreaseFactor of it
    float shakeAmount = 0.25f;    // world units: the largest displacement
    float decreaseFactor = 1.5f;  // how fast the budget is used up

    void Shake();
    bool IsShaking() const { return runningShakes_ > 0; }

  protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    engine::Task CRSharking();

    static CameraController* instance_;

    engine::Vec3 originalPos_{0.0f};  // home position while a shake runs
    int runningShakes_ = 0;           // shakes past their delay and not yet ended
};
