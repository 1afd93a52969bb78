/*
 * Gives the device's time until set or move stores a start, then adds the whole game seconds
 * passed since; move builds on now, so it keeps those seconds.
 */
#include "app/ScriptedWallClock.h"

#include <cmath>

engine::LocalDateTime ScriptedWallClock::now() const {
    if (!setTime_) return device_.now();
    engine::FixedWallClock clock(*setTime_);
    clock.advance(static_cast<std::int64_t>(std::floor(gameSeconds() - setAtGameSeconds_ + 1e-6)));
    return clock.now();
}

void ScriptedWallClock::set(const engine::LocalDateTime& time) {
    setTime_ = time;
    setAtGameSeconds_ = gameSeconds();
}

void ScriptedWallClock::move(std::int64_t seconds) {
    engine::FixedWallClock clock(now());
    clock.advance(seconds);
    set(clock.now());
}
