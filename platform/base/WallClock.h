#pragma once
// The local wall-clock date and time (the daily reward's 24-hour waits), and a settable clock for tests.
#include <cstdint>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31, day of the month
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual LocalDateTime now() const = 0;
};

// The device's local time, to the second.
class SystemWallClock final : public WallClock {
  public:
    LocalDateTime now() const override;
};

// A clock that stands still until told otherwise. Its calendar has no time zone or daylight saving
// changes: advancing by 86400 seconds always lands on the same time of the next day.
class FixedWallClock final : public WallClock {
  public:
    explicit FixedWallClock(LocalDateTime time = {}) : time_(time) {}

    LocalDateTime now() const override { return time_; }
    void set(LocalDateTime time) { time_ = time; }
    // Moves the clock by whole seconds (negative goes back), carrying into days, months and years.
    void advance(std::int64_t seconds);

  private:
    LocalDateTime time_;
};

}  // namespace engine
