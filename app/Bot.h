#pragma once
// A bot that plays like a decent player, for automated play-testing and balance: it fires when a ray
// along the barrel meets a piece, after a human reaction delay, kicks towards the next piece, accepts
// a revive when one is offered, claims the collected coins on the result screen and goes on to the
// next attempt. It prints one JSON line per finished attempt once its coins are claimed, so that a line
// stands for progress already saved: the level, the result, the coins collected (claimed when the level
// was won, forfeited when it was lost), shots, pieces and the attempt's duration.
#include "platform/base/Random.h"

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class IngameManager;

class Bot {
  public:
    Bot(engine::Engine& engine, std::uint64_t seed, long long attempts, std::ostream& report);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // Plans this frame's input; call before each frame.
    void beforeFrame();
    // Every asked-for attempt has ended and its coins were claimed.
    bool finished() const { return finished_; }
    long long attemptsPlayed() const { return attemptsEnded_; }

  private:
    void play(IngameManager& level);
    void offerAccepted();
    void afterLevel(IngameManager& level);
    void trackAttempt(IngameManager& level);
    nlohmann::json outcomeOf(const IngameManager& level) const;
    bool clickWhenShown(const char* path);
    void tapAt(float viewportX);
    double now() const;

    engine::Engine& engine_;
    engine::Random random_;
    std::ostream& report_;
    long long attemptsWanted_;
    long long attemptsEnded_ = 0;
    bool enabled_ = true;
    bool finished_ = false;

    // The attempt being played.
    const IngameManager* level_ = nullptr;
    double attemptStart_ = 0.0;
    int shots_ = 0;
    bool ended_ = false;     // the level has ended; outcome_ holds how
    bool reported_ = false;  // its line is printed
    nlohmann::json outcome_;
    bool levelStarted_ = false;
    bool reviveAsked_ = false;
    bool claimed_ = false;
    double endedAt_ = 0.0;
    double aimingSince_ = -1.0;
    double reactionSeconds_ = 0.2;
    double lastShot_ = -1.0;
};
