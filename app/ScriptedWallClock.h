#pragma once
// The local wall clock of a game run: the device's own until a script sets or moves it ("clock"
// commands); from then on a clock of the run's own that goes on from the time it was given with the
// game's scaled time, so that a script's steps read the same time on every run.
#include "platform/base/WallClock.h"

#include <cstdint>
#include <functional>
#include <optional>

class ScriptedWallClock final : public engine::WallClock {
  public:
    // `gameSeconds` reads the game's scaled time; it may be given once the engine exists.
    void setGameSeconds(std::function<double()> gameSeconds) { gameSeconds_ = std::move(gameSeconds); }

    engine::LocalDateTime now() const override;
    void set(const engine::LocalDateTime& time);
    // Moves the clock by whole seconds (negative goes back), from the device's time if never set.
    void move(std::int64_t seconds);

  private:
    double gameSeconds() const { return gameSeconds_ ? gameSeconds_() : 0.0; }

    std::function<double()> gameSeconds_;
    engine::SystemWallClock device_;
    std::optional<engine::LocalDateTime> setTime_;
    double setAtGameSeconds_ = 0.0;
};
