#pragma once
// A particle effect: the parameters of a burst and when it was played. The component holds data only;
// the renderer simulates the particles, deterministically from the time since play(), the seed and the
// play count, so two runs of the same frames look alike.
//
// Each cycle of `durationSeconds` starts with a burst of `count` particles at random points inside a
// sphere of `shapeRadius`, each with a random size, flying outwards at a random speed while its colour
// moves from `startColor` to `endColor` over `lifetimeSeconds`; gravity pulls them down the world's y
// axis. A looping effect bursts again at the start of every cycle.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

class Mesh;

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

class ParticleSystem : public Component {
  public:
    struct Settings {
        int count = 20;                // particles per burst
        float lifetimeSeconds = 1.0f;  // of each particle
        FloatRange speed{1.0f, 5.0f};  // world units per second, drawn per particle
        FloatRange size{0.1f, 0.3f};   // world units, drawn per particle
        Color startColor = Color::white();
        Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
        float gravity = 0.0f;          // world units per second², downwards
        float shapeRadius = 0.0f;      // world units
        float durationSeconds = 1.0f;  // one cycle
        bool looping = false;
        std::uint32_t seed = 0;      // with the play count, picks every random draw
        std::shared_ptr<Mesh> mesh;  // drawn per particle; none: a camera-facing square
        // Glowing particles add their light to what lies behind them (sparks, confetti) and so fade
        // into a bright floor; the others are laid over it in their own colour (debris, puffs).
        bool glows = true;
    };

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    // Starts the effect from its beginning (again, if it was playing).
    void play();
    // Ends the effect at once: its particles vanish.
    void stop();
    // From play() until stop(), or until the last particle of a non-looping effect has died.
    bool isPlaying() const;
    // How often play() was called: tests count effects with it, the renderer seeds each play with it.
    int playCount() const { return playCount_; }
    // Scaled seconds since the last play(); 0 when never played.
    double elapsedSincePlay() const;

  protected:
    // An effect on an object that is switched off stops, as it is no longer seen.
    void onDisable() override { stop(); }

  private:
    Settings settings_;
    double playTime_ = 0.0;
    int playCount_ = 0;
    bool playing_ = false;
};

}  // namespace engine
