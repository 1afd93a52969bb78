#pragma once
// A bot that plays like a decent player, for automated play-testing and balance: from the home screen
// it claims the daily reward when it can, buys the next environment when its coins cover it and starts
// a level in the first environment it owns (see BotHomeVisit); in a level it fires when a ray along the
// barrel meets a piece, after a human reaction delay, kicks towards the next piece, accepts a revive
// when one is offered, claims the collected coins on the result screen and goes on to the next attempt,
// by way of the home screen when a visit there is worth it.
//
// It prints one JSON line per finished attempt, with "event": "attempt" (and no "ok", so that a script's
// reader tells it from the driver's answers): the level, the result, shots, pieces, revive, the coins
// collected in the attempt, "coinsOwned" (the total when the attempt ended, before its claim), and what
// the bot did on its way into the attempt: "bought" (a list of {"environment", "price"}) and
// "dailyRewards" (the coins of the daily rewards it claimed).
#include "app/BotHomeVisit.h"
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
    void trackAttempt();
    nlohmann::json outcomeOf(const IngameManager& level);
    bool clickWhenShown(const char* path);
    void tapAt(float viewportX);
    double now() const;

    engine::Engine& engine_;
    BotHomeVisit homeVisit_;
    engine::Random random_;
    std::ostream& report_;
    long long attemptsWanted_;
    long long attemptsEnded_ = 0;
    bool enabled_ = true;
    bool finished_ = false;

    // The attempt being played.
    std::size_t levelLoad_ = 0;  // the scene load that brought the attempt's level
    double attemptStart_ = 0.0;
    int shots_ = 0;
    bool ended_ = false;     // the level has ended; outcome_ holds how
    bool reported_ = false;  // its line is printed
    nlohmann::json outcome_;
    bool levelStarted_ = false;
    bool reviveAsked_ = false;
    bool claimed_ = false;
    bool leaving_ = false;  // the result screen's way on was pressed
    double endedAt_ = 0.0;
    double aimingSince_ = -1.0;
    double reactionSeconds_ = 0.2;
    double lastShot_ = -1.0;
};
