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

}  // namespace Tarnwick
