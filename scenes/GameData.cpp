#include "scenes/GameData.h"

#include "data/EnvironmentType.h"
#include "data/LevelTableLoader.h"
#include "data/PreferenceKey.h"
#include "platform/storage/Resources.h"
#include "scenes/MeshFactory.h"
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
    // A colour that may be left out: `out` keeps its default then.
    bool optionalColor(const json& object, const std::string& where, const char* key, engine::Color& out) {
        if (!object.contains(key)) return true;
        float rgba[4];
        if (!floats(object, where, key, 4, rgba)) return false;
        out = {rgba[0], rgba[1], rgba[2], rgba[3]};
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
        !reader.floats(entry, where, "muzzle", 3, muzzle) ||
        !reader.optionalColor(entry, where, "lockColor", gun.lockColor) ||
        !reader.optionalColor(entry, where, "unlockColor", gun.unlockColor))
        return false;
    if (gun.characterName.empty()) return reader.fail(where + ".characterName", "empty");
    if (isReservedKey(gun.characterName))
        return reader.fail(where + ".characterName",
                           "'" + gun.characterName + "' is another key of the save file");
    if (gun.characterPrice < 0) return reader.fail(where + ".characterPrice", "negative");
    if (!meshes::isGunStyle(gun.style))
        return reader.fail(where + ".style", "unknown style '" + gun.style + "'");
    gun.bodyColor = {body[0], body[1], body[2], body[3]};
    gun.accentColor = {accent[0], accent[1], accent[2], accent[3]};
    gun.muzzle = {muzzle[0], muzzle[1], muzzle[2]};
    return true;
}

// A gun's name is its key in the save file: two guns of one name would share their lock.
bool namesAreUnique(Reader& reader, const std::vector<GunData>& guns) {
    for (std::size_t i = 0; i < guns.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (guns[i].characterName == guns[j].characterName)
                return reader.fail(
                    "[" + std::to_string(i) + "].characterName",
                    "'" + guns[i].characterName + "' is also the name of [" + std::to_string(j) + "]");
        }
    }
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
    if (!readAll(guns, resources, data.guns, readGun) || !namesAreUnique(guns, data.guns)) {
        error = guns.error;
        return std::nullopt;
    }
    return data;
}

}  // namespace scenes
