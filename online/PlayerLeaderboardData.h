#pragma once
// One entry of the online ranking: a user name and the level posted for it.
#include <cstdint>
#include <string>

namespace Tarnwick {

class PlayerLeaderboardData {
  public:
    std::string Name;
    std::int32_t Level = 0;

    void SetName(std::string name) { Name = std::move(name); }
    void SetLevel(std::int32_t level) { Level = level; }
};

}  // namespace Tarnwick

// Orders entries highest level first: 1 when x's level is lower, -1 when higher, 0 when equal.
class PlayerLeaderboardDataComparer {
  public:
    int Compare(const Tarnwick::PlayerLeaderboardData& x, const Tarnwick::PlayerLeaderboardData& y) const {
        return CompareLevels(x.Level, y.Level);
    }
    // The same order on the levels alone, for sorting keys that stand for entries.
    static int CompareLevels(std::int32_t x, std::int32_t y) {
        if (x < y) return 1;
        if (x > y) return -1;
        return 0;
    }
};
