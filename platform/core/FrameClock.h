#pragma once
// The frame clock: scaled and real time, the time scale, the fixed physics step, the target frame rate.
#include <cstdint>

namespace engine {

class FrameClock {
  public:
    static constexpr float kFixedStepSeconds = 0.02f;  // one physics step
    static constexpr float kMaxFrameSeconds = 0.1f;    // longer frames are clamped (a stalled window)

    float deltaTime() const { return deltaTime_; }  // scaled seconds of this frame
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }  // scaled seconds since start
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return kFixedStepSeconds; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t physicsStepCount() const { return physicsStepCount_; }
    int targetFrameRate() const { return targetFrameRate_; }  // -1: as fast as the display allows
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Starts a frame that lasted `realSeconds`; returns the number of physics steps it owes.
    int beginFrame(float realSeconds);
    void countPhysicsStep() { ++physicsStepCount_; }

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.0f;
    double fixedAccumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t physicsStepCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace engine
