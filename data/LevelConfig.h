#pragma once
// One entry of the level table: the levels it covers, the extra bullets and music of those levels,
// and their rings in the order they are built.
#include "data/SoundClip.h"
#include "data/TargetConfig.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Random;
}

namespace Tarnwick {

class LevelConfig {
  public:
    // The authored values, with the defaults of a new record.
    struct Fields {
        std::int32_t minLevel = 1;        // first level covered
        std::int32_t maxLevel = 1;        // first level no longer covered (equal bounds cover nothing)
        std::int32_t minExtraBullet = 2;  // extra bullets on top of one per piece: at least this many
        std::int32_t maxExtraBullet = 6;  // extra bullets: fewer than this (excluded from the draw)
        SoundClip backgroundMusicClip{};  // music of these levels; empty for none
        std::vector<TargetConfig> listTargetConfig{};  // the rings, in build order
    };

    LevelConfig() = default;
    explicit LevelConfig(Fields fields) : fields_(std::move(fields)) {}

    std::int32_t MinLevel() const { return fields_.minLevel; }
    std::int32_t MaxLevel() const { return fields_.maxLevel; }
    std::int32_t MinExtraBullet() const { return fields_.minExtraBullet; }
    std::int32_t MaxExtraBullet() const { return fields_.maxExtraBullet; }
    const SoundClip& BackgroundMusicClip() const { return fields_.backgroundMusicClip; }
    const std::vector<TargetConfig>& ListTargetConfig() const { return fields_.listTargetConfig; }

    // Whether minLevel <= level < maxLevel.
    bool Covers(std::int32_t level) const { return MinLevel() <= level && level < MaxLevel(); }
    // Extra bullets for one attempt: an integer draw in [minExtraBullet, maxExtraBullet).
    std::int32_t DrawExtraBullet(engine::Random& random) const;

    // The first entry of `table`, in order, that covers `level`; later entries are not looked at.
    // Null when none does.
    static const LevelConfig* Find(std::span<const LevelConfig> table, std::int32_t level);
    // Find's entry, or for a level above every entry's range the last entry, which so goes on for
    // ever (a long career must not reach a level with no rings). Null for a gap inside the table.
    static const LevelConfig* FindOrLast(std::span<const LevelConfig> table, std::int32_t level);

  private:
    Fields fields_;
};

}  // namespace Tarnwick
