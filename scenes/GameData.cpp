/*
 * Turns the JSON files under data/ into one GameData, or into a single error text when something
 * in them does not hold. Each list goes through readAll, which parses the file and hands every
 * element to a small reader function; whole-list checks such as uniqueness follow once the list is
 * complete. loadGameData strings these steps together with &&, so the first fault ends the run and
 * its text is the one reported. The order matters: levels and ring templates must both be loaded
 * before they are compared, and the advert rules come last.
 */
#include "scenes/GameData.h"

#include "scenes/MeshFactory.h"

#include "data/DayItem.h"
#include "data/EnumNames.h"
#include "data/EnvironmentType.h"
#include "data/LevelTableLoader.h"
#include "data/PreferenceKey.h"
#include "online/AdManager.h"
#include "online/AdRulesLoader.h"
#include "platform/base/JsonReader.h"
#include "platform/storage/Resources.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"

#include <algorithm>
#include <array>

namespace scenes {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

constexpr std::array<std::string_view, 5> kRingFields = {"targetSize", "radius", "pieces", "thickness",
                                                         "height"};
// lockColor and unlockColor are listed although a gun may leave them out; optionalColor deals with
// their absence, while the other seven must be there.
constexpr std::array<std::string_view, 9> kGunFields = {"characterName", "characterPrice", "shootingForce",
                                                        "style",         "bodyColor",      "accentColor",
                                                        "muzzle",        "lockColor",      "unlockColor"};
constexpr std::int64_t kMostTemplatePieces = 64;
constexpr double kLargestRadius = 50.0;  // world units; the camera frames a few
// A lower bound above zero rules out rings with a zero or negative radius, thickness or height.
constexpr double kSmallestSize = 0.01;   // a ring's radius, thickness and height
constexpr double kLargestPieceSize = 10.0;
// Shared by gun and environment prices, and low enough to fit the int fields they are stored in (a
// 32-bit int ends at 2147483647).
constexpr std::int64_t kHighestPrice = 1000000000;
constexpr std::int64_t kStrongestKick = 100000;
// Limits each muzzle coordinate to the range from -10 to 10.
constexpr double kFarthestMuzzle = 10.0;

bool readRing(JsonReader& json, const Json& entry, const std::string& where, RingShape& ring) {
    if (!json.object(entry, where, kRingFields)) return false;
    const Json* size = json.field(entry, where, "targetSize");
    // The position found in this list is cast straight to the enum below, so the names must come
    // in the enum's order, starting from value 0.
    const std::vector<std::string_view> sizes = Tarnwick::NamesOf(Tarnwick::TargetSizeName);
    std::size_t sizeIndex = 0;
    if (!size || !json.choice(*size, JsonReader::join(where, "targetSize"), sizes, sizeIndex)) return false;
    ring.size = static_cast<Tarnwick::TargetSize>(sizeIndex);
    // Stops at the first field that fails, which can leave the ring half filled; readAll drops
    // such an item instead of storing it.
    return json.number(entry, where, "radius", kSmallestSize, kLargestRadius, ring.radius) &&
           json.integer(entry, where, "pieces", 1, kMostTemplatePieces, ring.pieces) &&
           json.number(entry, where, "thickness", kSmallestSize, kLargestPieceSize, ring.thickness) &&
           json.number(entry, where, "height", kSmallestSize, kLargestPieceSize, ring.height);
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
    // The name of an environment type is refused as well, whether or not environments.json lists
    // that type.
    if (Tarnwick::EnvironmentTypeFromName(name)) return true;
    // Whole families of keys are ruled out by their prefix: "TIME_X" is refused, while "TIMER" is
    // accepted.
    return name.starts_with("CLAIMED_") || name.starts_with("TIME_");
}

// A colour that may be left out: `out` keeps its default then.
bool optionalColor(JsonReader& json, const Json& entry, const std::string& where, std::string_view key,
                   engine::Color& out) {
    if (!JsonReader::optionalField(entry, key)) return true;
    // Read into a buffer first, so the default colour is replaced only once all four components
    // have passed.
    float rgba[4];
    if (!json.numbers(entry, where, key, 4, 0.0, 1.0, rgba)) return false;
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

// Reads a gun's fields, then applies two checks that need the finished strings: the style must be
// one the mesh factory knows, and the name must not clash with a key of the save file.
bool readGun(JsonReader& json, const Json& entry, const std::string& where, GunData& gun) {
    float body[4];
    float accent[4];
    float muzzle[3];
    const bool read = json.object(entry, where, kGunFields) &&
                      json.text(entry, where, "characterName", gun.characterName) &&
                      json.integer(entry, where, "characterPrice", 0, kHighestPrice, gun.characterPrice) &&
                      json.integer(entry, where, "shootingForce", 0, kStrongestKick, gun.shootingForce) &&
                      json.text(entry, where, "style", gun.style) &&
                      json.numbers(entry, where, "bodyColor", 4, 0.0, 1.0, body) &&
                      json.numbers(entry, where, "accentColor", 4, 0.0, 1.0, accent) &&
                      json.numbers(entry, where, "muzzle", 3, -kFarthestMuzzle, kFarthestMuzzle, muzzle) &&
                      optionalColor(json, entry, where, "lockColor", gun.lockColor) &&
                      optionalColor(json, entry, where, "unlockColor", gun.unlockColor);
    // The three arrays have no initial values, so they must not be copied into the gun unless
    // every read succeeded.
    if (!read) return false;
    if (!meshes::isGunStyle(gun.style))
        return json.fail(JsonReader::join(where, "style"), "unknown style '" + gun.style + "'");
    if (isReservedKey(gun.characterName))
        return json.fail(JsonReader::join(where, "characterName"),
                         "'" + gun.characterName + "' is another key of the save file");
    gun.bodyColor = {body[0], body[1], body[2], body[3]};
    gun.accentColor = {accent[0], accent[1], accent[2], accent[3]};
    gun.muzzle = {muzzle[0], muzzle[1], muzzle[2]};
    return true;
}

// A gun's name is its key in the save file: two guns of one name would share their lock.
bool namesAreUnique(JsonReader& json, const std::vector<GunData>& guns) {
    // Compares each gun with those before it, so a clash is reported on the later one: if guns 0
    // and 2 share a name, the fault is placed on entry 2 and mentions entry 0. The match is exact,
    // so names that differ only in case count as different.
    for (std::size_t i = 0; i < guns.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (guns[i].characterName == guns[j].characterName)
                return json.fail(
                    JsonReader::join(JsonReader::indexed("", i), "characterName"),
                    "'" + guns[i].characterName + "' is also the name of " + JsonReader::indexed("", j));
        }
    }
    return true;
}

// A non-empty list in data/<file>, each element read by `readOne`.
template <class T, class ReadOne>
bool readAll(JsonReader& json, const std::string& file, const engine::Resources& resources,
             std::vector<T>& out, ReadOne readOne) {
    const std::optional<std::string> text = resources.readText("data/" + file);
    // A missing file is reported through the same reader as a bad field, so loadGameData picks up
    // both in one way.
    if (!text) return json.fail("(file)", "missing");
    const std::optional<Json> entries = json.parse(*text);
    // The 1 is the least length accepted. checkEnvironments relies on it when it looks at the
    // first element.
    if (!entries || !json.isList(*entries, "", 1)) return false;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // A new item for each element: an optional field that is left out gets the type's default,
        // not the value of the element before.
        T item;
        if (!readOne(json, (*entries)[i], JsonReader::indexed("", i), item)) return false;
        out.push_back(item);
    }
    return true;
}

// GameData::ringShape returns the first template of a size, so a second one would never be used.
bool uniqueSizes(JsonReader& json, const std::vector<RingShape>& rings) {
    for (std::size_t i = 0; i < rings.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (rings[j].size == rings[i].size) {
                return json.fail(JsonReader::join(JsonReader::indexed("", i), "targetSize"),
                                 "a second template of size " + std::string(TargetSizeName(rings[i].size)));
            }
        }
    }
    return true;
}

// Every ring of the table has a template that holds every piece count it can draw; otherwise a level
// would place no ring or one that can never be cleared.
bool ringsFitTheirTemplates(JsonReader& levels, const GameData& data) {
    // Needs both the levels and the ring templates in `data`. Faults go to the reader named after
    // levels.json, since the level's ring is what asks for too much.
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        const std::vector<Tarnwick::TargetConfig>& rings = data.levels[i].ListTargetConfig();
        for (std::size_t j = 0; j < rings.size(); ++j) {
            const std::string where = JsonReader::indexed(JsonReader::indexed("", i) + ".rings", j);
            const Tarnwick::TargetConfig& ring = rings[j];
            const std::string size(TargetSizeName(ring.TargetSize()));
            const RingShape* shape = data.ringShape(ring.TargetSize());
            if (!shape)
                return levels.fail(JsonReader::join(where, "targetSize"),
                                   "rings.json has no " + size + " ring");
            // The upper bound is exclusive, except that the minimum still counts when the range is
            // empty. A range of 3 to 8 draws at most 7 pieces, so a template of 7 passes and one
            // of 6 is refused; with 4 and 4 the result is 4, not 3.
            const int mostDrawn = std::max(ring.MinTargetPieceNumber(), ring.MaxTargetPieceNumber() - 1);
            if (mostDrawn > shape->pieces) {
                return levels.fail(JsonReader::join(where, "maxTargetPieceNumber"),
                                   "draws up to " + std::to_string(mostDrawn) + " pieces, but the " + size +
                                       " ring of rings.json holds " + std::to_string(shape->pieces));
            }
        }
    }
    return true;
}

constexpr std::array<std::string_view, 3> kEnvironmentFields = {"environmentType", "name", "unlockPrice"};
constexpr std::array<std::string_view, 2> kRewardFields = {"dayItem", "rewardedCoins"};
constexpr std::int64_t kLargestReward = 1000000;

// Reads a field whose text must be one of an enum's names. `nameOf` supplies the names, and the
// matching position becomes the enum value, so they must be in enum order from 0. `out` is left as
// it was on failure.
template <class Enum>
bool readChoice(JsonReader& json, const Json& entry, const std::string& where, std::string_view key,
                std::string_view (*nameOf)(Enum), Enum& out) {
    const Json* value = json.field(entry, where, key);
    const std::vector<std::string_view> names = Tarnwick::NamesOf(nameOf);
    std::size_t index = 0;
    // The null test comes first because the field is dereferenced in the same condition.
    if (!value || !json.choice(*value, JsonReader::join(where, key), names, index)) return false;
    out = static_cast<Enum>(index);
    return true;
}

bool readEnvironment(JsonReader& json, const Json& entry, const std::string& where, EnvironmentData& item) {
    return json.object(entry, where, kEnvironmentFields) &&
           readChoice(json, entry, where, "environmentType", Tarnwick::EnvironmentTypeName,
                      item.environmentType) &&
           json.text(entry, where, "name", item.name) &&
           json.integer(entry, where, "unlockPrice", 0, kHighestPrice, item.unlockPrice);
}

// Collects both values in locals and builds the row in one go, so `row` changes only when the
// whole entry is valid. The starting day is a placeholder that readChoice overwrites.
bool readReward(JsonReader& json, const Json& entry, const std::string& where,
                Tarnwick::DailyRewardItem& row) {
    Tarnwick::DayItem day = Tarnwick::DayItem::DAY_1;
    int coins = 0;
    if (!json.object(entry, where, kRewardFields) ||
        !readChoice(json, entry, where, "dayItem", Tarnwick::DayItemName, day) ||
        !json.integer(entry, where, "rewardedCoins", 0, kLargestReward, coins))
        return false;
    row = Tarnwick::DailyRewardItem(day, coins);
    return true;
}

// A player starts with no coins: the first environment must be free, and each appears once.
bool checkEnvironments(JsonReader& json, const std::vector<EnvironmentData>& environments) {
    // front() needs a non-empty list, which readAll has already ensured by the time this runs.
    if (environments.front().unlockPrice != 0)
        return json.fail("[0].unlockPrice", "the first environment must be free");
    for (std::size_t i = 0; i < environments.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (environments[j].environmentType == environments[i].environmentType)
                return json.fail(JsonReader::join(JsonReader::indexed("", i), "environmentType"),
                                 "listed twice");
        }
    }
    return true;
}

// Each day of the calendar once, in calendar order: the days' keys must not be shared.
bool checkRewards(JsonReader& json, const std::vector<Tarnwick::DailyRewardItem>& rewards) {
    // An entry's position must equal its day's enum value, which catches repeats, gaps and wrong
    // order in one comparison. Values 0, 1, 1 fail at entry 2, which wants 2. A shorter calendar
    // passes as long as it starts at the first day and skips none.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].GetDayItem() != static_cast<Tarnwick::DayItem>(i))
            return json.fail(JsonReader::join(JsonReader::indexed("", i), "dayItem"),
                             "wants " +
                                 std::string(Tarnwick::DayItemName(static_cast<Tarnwick::DayItem>(i))) +
                                 " (the days in order, at most nine)");
    }
    return true;
}

std::optional<std::vector<Tarnwick::LevelConfig>> readLevels(const engine::Resources& resources,
                                                             SoundLibrary& sounds, std::string& error) {
    const std::optional<std::string> levels = resources.readText("data/levels.json");
    if (!levels) {
        error = "levels.json: (file): missing";
        return std::nullopt;
    }
    // The loader gets a callback that turns each sound name in the table into a clip from the
    // sound library.
    Tarnwick::LevelTableResult table = Tarnwick::LevelTableLoader::Load(
        *levels, "levels.json", [&](std::string_view name) { return sounds.clipWhenWanted(name); });
    error = table.error;
    if (!table.ok()) return std::nullopt;
    // Moves the levels out of the local result instead of copying the whole table.
    return std::move(table.levels);
}

// The advert rules are read again by the registry that uses them; here they are only checked, so that
// a damaged file stops the game at start instead of quietly showing no adverts. A missing file means
// a build without adverts.
bool advertRulesReadable(const engine::Resources& resources, std::string& error) {
    const std::optional<std::string> rules = resources.readText("data/adverts.json");
    if (!rules) return true;
    // Filled by the loader and thrown away on return; only the error text is kept.
    Tarnwick::AdManager scratch;
    error = Tarnwick::AdRulesLoader::Load(*rules, "adverts.json", scratch);
    return error.empty();
}

}  // namespace

// Returns a pointer into `rings`, valid only while that vector is neither changed nor destroyed;
// nullptr when no template has the size.
const RingShape* GameData::ringShape(Tarnwick::TargetSize size) const {
    for (const RingShape& ring : rings) {
        if (ring.size == size) return &ring;
    }
    return nullptr;
}

std::optional<GameData> loadGameData(const engine::Resources& resources, SoundLibrary& sounds,
                                     std::string& error) {
    GameData data;
    // Loaded first because the ring check below compares the templates with these levels. On
    // failure readLevels has already set the error.
    std::optional<std::vector<Tarnwick::LevelConfig>> levels = readLevels(resources, sounds, error);
    if (!levels) return std::nullopt;
    data.levels = std::move(*levels);
    // A second reader under the name of levels.json: the table itself is parsed by its own loader,
    // but a ring that does not fit must still be reported against that file.
    JsonReader levelChecks("levels.json");
    JsonReader rings("rings.json");
    JsonReader guns("guns.json");
    // Each step relies on the ones before it: the fit check looks up templates in data.rings, and
    // the name check needs the full gun list.
    const bool read = readAll(rings, "rings.json", resources, data.rings, readRing) &&
                      uniqueSizes(rings, data.rings) && ringsFitTheirTemplates(levelChecks, data) &&
                      readAll(guns, "guns.json", resources, data.guns, readGun) &&
                      namesAreUnique(guns, data.guns);
    // The chain stops at its first fault, so at most one of these readers holds an error and the
    // order of this loop does not matter.
    for (const JsonReader* reader : {&rings, &levelChecks, &guns}) {
        if (!reader->ok()) error = reader->error();
    }
    JsonReader environments("environments.json");
    JsonReader rewards("rewards.json");
    // Starting with `read` keeps these files from being opened after an earlier fault, so the
    // error already set is not replaced.
    const bool readMore =
        read && readAll(environments, "environments.json", resources, data.environments, readEnvironment) &&
        checkEnvironments(environments, data.environments) &&
        readAll(rewards, "rewards.json", resources, data.rewards, readReward) &&
        checkRewards(rewards, data.rewards);
    for (const JsonReader* reader : {&environments, &rewards}) {
        if (!reader->ok()) error = reader->error();
    }
    // The advert check assigns `error` itself, so it runs only when everything before it has
    // passed.
    if (!readMore || !advertRulesReadable(resources, error)) return std::nullopt;
    return data;
}

}  // namespace scenes
