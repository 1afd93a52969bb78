#pragma once
// The scene data read from assets/data: the level table, the ring templates' shapes, the guns, the
// environments and the daily reward table. Loaded and checked once at start-up, with data/adverts.json:
// a fault names the file and the field (see engine::JsonReader), and a level table whose rings cannot be
// built from rings.json is refused.
#include "data/DailyRewardItem.h"
#include "data/EnvironmentType.h"
#include "data/LevelConfig.h"
#include "data/TargetSize.h"
#include "platform/base/Math.h"
#include "scenes/SoundLibrary.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace scenes {

struct RingShape {
    Tarnwick::TargetSize size = Tarnwick::TargetSize::SMALL;
    float radius = 1.0f;     // world units from the gun
    int pieces = 1;          // pieces in the template
    float thickness = 0.3f;  // radial depth of a piece
    float height = 0.45f;
};

struct GunData {
    std::string characterName;
    int characterPrice = 0;
    int shootingForce = 100;
    std::string style;
    engine::Color bodyColor;
    engine::Color accentColor;
    engine::Color lockColor{0.5f, 0.5f, 0.5f, 1.0f};    // the preview's tint while locked
    engine::Color unlockColor{1.0f, 1.0f, 1.0f, 1.0f};  // ... once owned, and the gun's look elsewhere
    engine::Vec3 muzzle{0.0f};
};

// One item of the environment list, in list order; the first one is free.
struct EnvironmentData {
    Tarnwick::EnvironmentType environmentType = Tarnwick::EnvironmentType::FOREST;
    std::string name;     // shown on the item
    int unlockPrice = 0;  // coins
};

struct GameData {
    std::vector<Tarnwick::LevelConfig> levels;
    std::vector<RingShape> rings;
    std::vector<GunData> guns;
    std::vector<EnvironmentData> environments;
    std::vector<Tarnwick::DailyRewardItem> rewards;  // the calendar's days in order

    const RingShape* ringShape(Tarnwick::TargetSize size) const;
};

// Reads and checks the data files; on a fault returns nullopt with "file: field: problem" in `error`.
std::optional<GameData> loadGameData(const engine::Resources& resources, SoundLibrary& sounds,
                                     std::string& error);

}  // namespace scenes
