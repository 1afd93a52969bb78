#include "scenes/GameData.h"

#include "data/DayItem.h"
#include "data/EnvironmentType.h"
#include "data/LevelTableLoader.h"
#include "data/PreferenceKey.h"
#include "platform/storage/Resources.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"

#include <nlohmann/json.hpp>

namespace scenes {

namespace {

using nlohmann::json;

struct Reader {
    std::string file;
    std::string error;

    bool fail(const std::string& field, const std::string& problem) {
        if (error.empty()) error = file + ": " + field + ": " + problem;
        return false;
    }
    template <class T>
    bool number(const json& object, const std::string& where, const char* key, T& out) {
        if (!object.contains(key) || !object[key].is_number())
            return fail(where + "." + key, "missing or not a number");
        out = object[key].get<T>();
        return true;
    }
    bool text(const json& object, const std::string& where, const char* key, std::string& out) {
        if (!object.contains(key) || !object[key].is_string())
            return fail(where + "." + key, "missing or not a text");
        out = object[key].get<std::string>();
        return true;
    }
    bool floats(const json& object, const std::string& where, const char* key, std::size_t count,
                float* out) {
        const std::string field = where + "." + key;
        if (!object.contains(key) || !object[key].is_array() || object[key].size() != count)
            return fail(field, "wants " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i) {
            if (!object[key][i].is_number()) return fail(field, "wants numbers");
            out[i] = object[key][i].get<float>();
        }
        return true;
    }
    std::optional<json> array(const engine::Resources& resources) {
        const std::optional<std::string> text = resources.readText("data/" + file);
        if (!text) {
            fail("(file)", "missing");
            return std::nullopt;
        }
        json parsed = json::parse(*text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array() || parsed.empty()) {
            fail("(file)", "not a non-empty JSON array");
            return std::nullopt;
        }
        return parsed;
    }
};

bool readRing(Reader& reader, const json& entry, const std::string& where, RingShape& ring) {
    std::string sizeName;
    if (!reader.text(entry, where, "targetSize", sizeName)) return false;
    const auto size = Tarnwick::TargetSizeFromName(sizeName);
    if (!size) return reader.fail(where + ".targetSize", "unknown size '" + sizeName + "'");
    ring.size = *size;
    if (!reader.number(entry, where, "radius", ring.radius) ||
        !reader.number(entry, where, "pieces", ring.pieces) ||
        !reader.number(entry, where, "thickness", ring.thickness) ||
        !reader.number(entry, where, "height", ring.height))
        return false;
    if (ring.pieces < 1 || ring.pieces > 64) return reader.fail(where + ".pieces", "wants 1..64");
    if (ring.radius <= 0.0f || ring.thickness <= 0.0f || ring.height <= 0.0f)
        return reader.fail(where, "radius, thickness and height must be positive");
    return true;
}

// Gun names are preference keys of their own: they must not be any other key of the save file.
bool isReservedKey(std::string_view name) {
    using Tarnwick::PreferenceKey;
    for (std::string_view key :
         {PreferenceKey::SAVED_LEVEL_PPK, PreferenceKey::SELECTED_CHARACTER_PPK,
          PreferenceKey::SAVED_USER_NAME_PPK, PreferenceKey::SOUND_PPK, PreferenceKey::MUSIC_PPK,
          std::string_view(Tarnwick::CoinManager::PPK_TOTALCOINS),
          std::string_view(Tarnwick::RewardCoinManager::PPK_PENDINGCOINS)}) {
        if (name == key) return true;
    }
    if (Tarnwick::EnvironmentTypeFromName(name)) return true;
    return name.starts_with("CLAIMED_") || name.starts_with("TIME_");
}

bool readGun(Reader& reader, const json& entry, const std::string& where, GunData& gun) {
    float body[4];
    float accent[4];
    float muzzle[3];
    if (!reader.text(entry, where, "characterName", gun.characterName) ||
        !reader.number(entry, where, "characterPrice", gun.characterPrice) ||
        !reader.number(entry, where, "shootingForce", gun.shootingForce) ||
        !reader.text(entry, where, "style", gun.style) ||
        !reader.floats(entry, where, "bodyColor", 4, body) ||
        !reader.floats(entry, where, "accentColor", 4, accent) ||
        !reader.floats(entry, where, "muzzle", 3, muzzle))
        return false;
    if (gun.characterName.empty()) return reader.fail(where + ".characterName", "empty");
    if (isReservedKey(gun.characterName))
        return reader.fail(where + ".characterName",
                           "'" + gun.characterName + "' is another key of the save file");
    if (gun.characterPrice < 0) return reader.fail(where + ".characterPrice", "negative");
    gun.bodyColor = {body[0], body[1], body[2], body[3]};
    gun.accentColor = {accent[0], accent[1], accent[2], accent[3]};
    gun.muzzle = {muzzle[0], muzzle[1], muzzle[2]};
    return true;
}

template <class T, class ReadOne>
bool readAll(Reader& reader, const engine::Resources& resources, std::vector<T>& out, ReadOne readOne) {
    const std::optional<json> entries = reader.array(resources);
    if (!entries) return false;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        T item;
        if (!readOne(reader, (*entries)[i], "[" + std::to_string(i) + "]", item)) return false;
        out.push_back(item);
    }
    return true;
}

bool readEnvironment(Reader& reader, const json& entry, const std::string& where, EnvironmentData& item) {
    std::string typeName;
    if (!reader.text(entry, where, "environmentType", typeName) ||
        !reader.text(entry, where, "name", item.name) ||
        !reader.number(entry, where, "unlockPrice", item.unlockPrice))
        return false;
    const auto type = Tarnwick::EnvironmentTypeFromName(typeName);
    if (!type) return reader.fail(where + ".environmentType", "unknown environment '" + typeName + "'");
    item.environmentType = *type;
    if (item.unlockPrice < 0) return reader.fail(where + ".unlockPrice", "negative");
    return true;
}

bool readReward(Reader& reader, const json& entry, const std::string& where, Tarnwick::DailyRewardItem& row) {
    std::string dayName;
    int coins = 0;
    if (!reader.text(entry, where, "dayItem", dayName) ||
        !reader.number(entry, where, "rewardedCoins", coins))
        return false;
    const auto day = Tarnwick::DayItemFromName(dayName);
    if (!day) return reader.fail(where + ".dayItem", "unknown day '" + dayName + "'");
    if (coins < 0) return reader.fail(where + ".rewardedCoins", "negative");
    row = Tarnwick::DailyRewardItem(*day, coins);
    return true;
}

// A player starts with no coins: the first environment must be free, and each appears once.
bool checkEnvironments(Reader& reader, const std::vector<EnvironmentData>& environments) {
    if (environments.front().unlockPrice != 0)
        return reader.fail("[0].unlockPrice", "the first environment must be free");
    for (std::size_t i = 0; i < environments.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (environments[j].environmentType == environments[i].environmentType)
                return reader.fail("[" + std::to_string(i) + "].environmentType", "listed twice");
        }
    }
    return true;
}

// Each day of the calendar once, in calendar order: the days' keys must not be shared.
bool checkRewards(Reader& reader, const std::vector<Tarnwick::DailyRewardItem>& rewards) {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].GetDayItem() != static_cast<Tarnwick::DayItem>(i))
            return reader.fail("[" + std::to_string(i) + "].dayItem",
                               "wants " +
                                   std::string(Tarnwick::DayItemName(static_cast<Tarnwick::DayItem>(i))) +
                                   " (the days in order, at most nine)");
    }
    return true;
}

}  // namespace

const RingShape* GameData::ringShape(Tarnwick::TargetSize size) const {
    for (const RingShape& ring : rings) {
        if (ring.size == size) return &ring;
    }
    return nullptr;
}

std::optional<GameData> loadGameData(const engine::Resources& resources, SoundLibrary& sounds,
                                     std::string& error) {
    GameData data;
    const std::optional<std::string> levels = resources.readText("data/levels.json");
    if (!levels) {
        error = "levels.json: (file): missing";
        return std::nullopt;
    }
    Tarnwick::LevelTableResult table = Tarnwick::LevelTableLoader::Load(
        *levels, "levels.json", [&](std::string_view name) { return sounds.clip(name); });
    if (!table.ok()) {
        error = table.error;
        return std::nullopt;
    }
    data.levels = std::move(table.levels);
    Reader rings{"rings.json", {}};
    Reader guns{"guns.json", {}};
    if (!readAll(rings, resources, data.rings, readRing)) {
        error = rings.error;
        return std::nullopt;
    }
    if (!readAll(guns, resources, data.guns, readGun)) {
        error = guns.error;
        return std::nullopt;
    }
    Reader environments{"environments.json", {}};
    Reader rewards{"rewards.json", {}};
    if (!readAll(environments, resources, data.environments, readEnvironment) ||
        !checkEnvironments(environments, data.environments)) {
        error = environments.error;
        return std::nullopt;
    }
    if (!readAll(rewards, resources, data.rewards, readReward) || !checkRewards(rewards, data.rewards)) {
        error = rewards.error;
        return std::nullopt;
    }
    return data;
}

}  // namespace scenes
