#pragma once
// A simulated player of a given skill (PlayerSkill) in one level attempt of the "Ingame" scene, for
// balancing: unlike the bot it does not tap at the moment the barrel meets a piece. It sees a piece in
// line (or, when it waits for a safe shot this time, a piece well covering the line with the gun nearly
// still), then taps after its reaction time and a scatter of its own, whether or not the piece is still
// there; it kicks the gun towards the next piece, now and then the wrong way; with nothing in line for
// a while it taps to turn the gun; it accepts a revive when one is offered. Its draws come from its own
// seed, so an attempt replays exactly with the engine's seed.
#include "app/PlayerSkill.h"
#include "platform/base/Random.h"

#include <cstdint>

namespace engine {
class Engine;
}

class ModelPlayer {
  public:
    ModelPlayer(engine::Engine& engine, const PlayerSkill& skill, std::uint64_t seed);

    // Plans this frame's input; call before each frame.
    void beforeFrame();
    int taps() const { return taps_; }

  private:
    void aim(double now);
    void decideToTap(double now);
    float delayOfTap();
    bool waitsForASafeShot();

    engine::Engine& engine_;
    PlayerSkill skill_;
    engine::Random random_;
    int taps_ = 0;
    double playingSince_ = -1.0;
    double lastTap_ = -1.0;
    double tapAt_ = -1.0;  // a decided tap lands then; below 0: none decided
    bool tapClockwise_ = true;
    int safeShotChoice_ = -1;  // for the next shot: 1 waits for a safe one, 0 does not, -1 not drawn yet
    bool reviveAsked_ = false;
};
