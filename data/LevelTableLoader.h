#pragma once
// Reads the level table from its JSON file and checks it, once, when the game starts.
//
// The file is an array of entries:
//   {"minLevel": 1, "maxLevel": 5, "minExtraBullet": 2, "maxExtraBullet": 6, "music": "level_music_1",
//    "rings": [{"rotateDirection": "CLOCK_WISE", "targetSize": "SMALL", "minTargetPieceNumber": 4,
//               "maxTargetPieceNumber": 8, "coinNumber": 2, "minTargetRotatingSpeed": 10,
//               "maxTargetRotatingSpeed": 50, "targetColor": [1, 0.5, 0, 1]}]}
// Every field is required except "music" (no music when absent); unknown fields are refused, so that
// a misspelt field cannot quietly fall back to a default. Every number has a range that keeps a level
// playable and its sums inside 32 bits: levels 1 and up, 0 to 1000 extra bullets, 1 to 16 rings of 1 to
// 64 pieces and 0 to 64 coins, speeds 0 to 3600 degrees per second, colour components 0 to 1; lower
// bounds must not exceed upper bounds. Every level from 1 up must have an entry, with no gap between the
// entries' ranges; above them all the last entry goes on (LevelConfig::FindOrLast).
#include "data/LevelConfig.h"
#include "data/SoundClip.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

struct LevelTableResult {
    std::vector<LevelConfig> levels;  // the table, in file order; empty on error
    std::string error;                // on error: "<file>: <field path>: <problem>", e.g. "levels.json:
                                      // [2].rings[0].coinNumber: missing" (see engine::JsonReader)

    bool ok() const { return error.empty(); }
};

// Turns a music name into its clip; an empty clip means that no clip has that name.
using SoundClipResolver = std::function<SoundClip(std::string_view name)>;

class LevelTableLoader {
  public:
    LevelTableLoader() = delete;

    // `fileName` only names the file in error messages.
    static LevelTableResult Load(std::string_view jsonText, std::string_view fileName,
                                 const SoundClipResolver& resolveMusic);
};

}  // namespace Tarnwick
