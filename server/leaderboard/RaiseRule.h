#pragma once
// How fast a name's level may rise: real play wins one level at a time, each taking a while, so a
// rise of many levels soon after the name's last one is a made-up post. A name that has risen may rise
// again by at most one level per `msPerLevel` milliseconds since its last rise; a new name may enter
// at any level (the game posts the saved level once a name is chosen, after any amount of play).
//
// Times are milliseconds of the Unix epoch, kept with each name in the store, so every service
// process on one store judges alike (their clocks kept in step, as any server's are).
#include <cstdint>

namespace leaderboard {

struct RaiseRule {
    std::int64_t nowMs = 0;       // when the post came; stored as the name's time of rise
    std::int64_t msPerLevel = 0;  // 0: any rise is allowed

    // A name at `heldLevel` since `raisedAtMs`, posted at the higher `level`.
    bool allows(std::int32_t heldLevel, std::int64_t raisedAtMs, std::int32_t level) const {
        if (msPerLevel == 0) return true;
        const std::int64_t rise = std::int64_t{level} - heldLevel;
        const std::int64_t elapsed = nowMs - raisedAtMs;
        return elapsed >= 0 && rise <= elapsed / msPerLevel;
    }
};

}  // namespace leaderboard
