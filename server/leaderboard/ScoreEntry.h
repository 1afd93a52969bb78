#pragma once
// One line of a ranking: a player's name and the highest level posted under it.
#include <cstdint>
#include <string>

namespace leaderboard {

struct ScoreEntry {
    std::string name;
    std::int32_t level = 0;

    bool operator==(const ScoreEntry&) const = default;
};

}  // namespace leaderboard
