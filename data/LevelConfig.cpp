/*
 * Looks up a level's entry by a linear search in table order and draws its extra bullets.
 */
#include "data/LevelConfig.h"

#include "platform/base/Random.h"

#include <algorithm>

namespace Tarnwick {

std::int32_t LevelConfig::DrawExtraBullet(engine::Random& random) const {
    return random.range(MinExtraBullet(), MaxExtraBullet());
}

const LevelConfig* LevelConfig::Find(std::span<const LevelConfig> table, std::int32_t level) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [level](const LevelConfig& entry) { return entry.Covers(level); });
    return it == table.end() ? nullptr : &*it;
}

const LevelConfig* LevelConfig::FindOrLast(std::span<const LevelConfig> table, std::int32_t level) {
    if (const LevelConfig* entry = Find(table, level)) return entry;
    // With ranges 1 to 5 and 5 to 9, level 9 reaches both upper bounds and gets the last entry,
    // while level 0 gets null. all_of is true for an empty table, hence the separate check before
    // back().
    const bool aboveEveryEntry = std::all_of(
        table.begin(), table.end(), [level](const LevelConfig& entry) { return level >= entry.MaxLevel(); });
    return !table.empty() && aboveEveryEntry ? &table.back() : nullptr;
}

}  // namespace Tarnwick
