/*
 * Turns the JSON text of the level table into LevelConfig records and checks that their ranges
 * join up. Load parses the text and hands the root to a LevelTableReader, which descends from the
 * table to its entries and their rings, passing the field path down so that an error can name its
 * place. The steps stop at the first failure, and the problem is kept in the shared JsonReader
 * rather than returned. Load picks it up from there at the end and drops the entries read so far.
 */
#include "data/LevelTableLoader.h"

#include "data/EnumNames.h"
#include "platform/base/JsonReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace Tarnwick {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

// These lists are what object() checks a node against, so a field newly read in Entry or Ring has
// to be added here too. The optional "music" is listed as well.
constexpr std::array<std::string_view, 6> kEntryFields = {"minLevel",       "maxLevel", "minExtraBullet",
                                                          "maxExtraBullet", "music",    "rings"};
constexpr std::array<std::string_view, 8> kRingFields = {
    "rotateDirection",        "targetSize", "minTargetPieceNumber",
    "maxTargetPieceNumber",   "coinNumber", "minTargetRotatingSpeed",
    "maxTargetRotatingSpeed", "targetColor"};

// Bounds that keep every count of a level, and every sum of them, far inside 32 bits.
constexpr std::int64_t kHighestLevel = std::numeric_limits<std::int32_t>::max();
// Together with the ring and piece limits this gives at most 16 * 64 = 1024 pieces and 1000 extra
// bullets, so 2024 bullets in a level.
constexpr std::int64_t kMostExtraBullets = 1000;
constexpr std::size_t kMostRings = 16;
constexpr std::int64_t kMostPieces = 64;
constexpr double kFastestDegreesPerSecond = 3600.0;

// Reads one table, keeping the first problem it meets.
class LevelTableReader {
  public:
    // Both arguments are kept by reference and must outlive the reader; Load uses it as a
    // temporary within one statement.
    LevelTableReader(JsonReader& json, const SoundClipResolver& resolveMusic)
        : json_(json), resolveMusic_(resolveMusic) {}

    // Entries are appended as they are read, so after a failure the table still holds those before
    // the bad one.
    bool Table(const Json& root, std::vector<LevelConfig>& table) {
        if (!root.is_array()) return json_.fail("", "expected a list of level entries");
        if (root.empty()) return json_.fail("", "the level table has no entries");
        for (std::size_t i = 0; i < root.size(); ++i) {
            LevelConfig::Fields entry;
            if (!Entry(root[i], JsonReader::indexed("", i), entry)) return false;
            table.emplace_back(std::move(entry));
        }
        // The coverage check needs the whole table, because entries may stand in any order in the
        // file.
        return Covered(table);
    }

  private:
    // The order of the && chain matters: each lower bound is stored before it serves as the
    // smallest value allowed for its upper bound. With minLevel 5, a maxLevel of 4 is refused,
    // while 5 is accepted and covers nothing.
    bool Entry(const Json& node, const std::string& path, LevelConfig::Fields& entry) {
        return json_.object(node, path, kEntryFields) &&
               json_.integer(node, path, "minLevel", 1, kHighestLevel, entry.minLevel) &&
               json_.integer(node, path, "maxLevel", entry.minLevel, kHighestLevel, entry.maxLevel) &&
               json_.integer(node, path, "minExtraBullet", 0, kMostExtraBullets, entry.minExtraBullet) &&
               json_.integer(node, path, "maxExtraBullet", entry.minExtraBullet, kMostExtraBullets,
                             entry.maxExtraBullet) &&
               Music(node, path, entry.backgroundMusicClip) && Rings(node, path, entry.listTargetConfig);
    }

    bool Rings(const Json& entry, const std::string& path, std::vector<TargetConfig>& rings) {
        const Json* list = json_.list(entry, path, "rings", 1);
        const std::string listPath = JsonReader::join(path, "rings");
        if (!list) return false;
        if (list->size() > kMostRings) {
            return json_.fail(listPath, "expected at most " + std::to_string(kMostRings) + " rings");
        }
        // The index is added to the list's path, so the first ring of the third entry is reported
        // as [2].rings[0].
        for (std::size_t i = 0; i < list->size(); ++i) {
            TargetConfig::Fields ring;
            if (!Ring((*list)[i], JsonReader::indexed(listPath, i), ring)) return false;
            rings.emplace_back(ring);
        }
        return true;
    }

    // As in Entry, the minimum piece number and speed must be read before their maximums, which
    // use them as lower limits.
    bool Ring(const Json& node, const std::string& path, TargetConfig::Fields& ring) {
        float color[4];
        const bool read =
            json_.object(node, path, kRingFields) &&
            Choice(node, path, "rotateDirection", RotateDirectionName, ring.rotateDirection) &&
            Choice(node, path, "targetSize", TargetSizeName, ring.targetSize) &&
            json_.integer(node, path, "minTargetPieceNumber", 1, kMostPieces, ring.minTargetPieceNumber) &&
            json_.integer(node, path, "maxTargetPieceNumber", ring.minTargetPieceNumber, kMostPieces,
                          ring.maxTargetPieceNumber) &&
            json_.integer(node, path, "coinNumber", 0, kMostPieces, ring.coinNumber) &&
            json_.number(node, path, "minTargetRotatingSpeed", 0.0, kFastestDegreesPerSecond,
                         ring.minTargetRotatingSpeed) &&
            json_.number(node, path, "maxTargetRotatingSpeed", ring.minTargetRotatingSpeed,
                         kFastestDegreesPerSecond, ring.maxTargetRotatingSpeed) &&
            json_.numbers(node, path, "targetColor", 4, 0.0, 1.0, color);
        // The local array starts uninitialised, so it is copied only once the whole chain, with
        // numbers() last, has succeeded.
        if (read) ring.targetColor = {color[0], color[1], color[2], color[3]};
        return read;
    }

    // Reads a name and stores the enum value with that number. NamesOf lists the names from value
    // 0 upwards, so the index found is the value itself: "ANTI_CLOCK_WISE" is found at index 1 and
    // cast to 1. On failure `out` keeps its default.
    template <class Enum>
    bool Choice(const Json& object, const std::string& path, std::string_view name,
                std::string_view (*nameOf)(Enum), Enum& out) {
        const Json* value = json_.field(object, path, name);
        const std::vector<std::string_view> names = NamesOf(nameOf);
        std::size_t index = 0;
        if (!value || !json_.choice(*value, JsonReader::join(path, name), names, index)) return false;
        out = static_cast<Enum>(index);
        return true;
    }

    bool Music(const Json& object, const std::string& path, SoundClip& out) {
        const Json* value = JsonReader::optionalField(object, "music");
        if (!value) return true;  // levels without music are allowed
        const std::string musicPath = JsonReader::join(path, "music");
        if (!value->is_string()) return json_.fail(musicPath, "expected the name of a sound");
        const std::string name = value->get<std::string>();
        // Without a resolver every name yields an empty clip, so a table that names music is then
        // refused by the next check.
        out = resolveMusic_ ? resolveMusic_(name) : SoundClip{};
        if (!out.AudioClip()) return json_.fail(musicPath, "no sound is named '" + name + "'");
        return true;
    }

    // Every level from 1 up has an entry: no gap between the entries' ranges, and above them all the
    // last entry goes on (LevelConfig::FindOrLast).
    bool Covered(const std::vector<LevelConfig>& table) {
        // Indices are sorted instead of the entries, which leaves the table in file order and lets
        // an error name the entry's position in the file.
        std::vector<std::size_t> order(table.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return table[a].MinLevel() < table[b].MinLevel();
        });
        // Lowest level not yet covered by the entries visited. After ranges 1 to 5 and 7 to 9
        // (upper bounds excluded) it is 5 when the second is reached; 7 > 5, so levels 5 to 6 are
        // reported as missing.
        std::int64_t firstUncovered = 1;
        for (std::size_t i : order) {
            const LevelConfig& entry = table[i];
            if (entry.MinLevel() > firstUncovered) {
                return json_.fail(JsonReader::join(JsonReader::indexed("", i), "minLevel"),
                                  "no entry covers levels " + std::to_string(firstUncovered) + " to " +
                                      std::to_string(entry.MinLevel() - 1));
            }
            // The maximum matters for overlaps: after a range 1 to 10, a range 2 to 5 must not
            // pull the mark back from 10 to 5.
            firstUncovered = std::max<std::int64_t>(firstUncovered, entry.MaxLevel());
        }
        return true;
    }

    JsonReader& json_;
    const SoundClipResolver& resolveMusic_;
};

}  // namespace

LevelTableResult LevelTableLoader::Load(std::string_view jsonText, std::string_view fileName,
                                        const SoundClipResolver& resolveMusic) {
    JsonReader json{std::string(fileName)};
    LevelTableResult result;
    try {
        if (const std::optional<Json> root = json.parse(jsonText)) {
            // The returned bool can be ignored, since a failed read has left its message in json,
            // which is read below.
            LevelTableReader(json, resolveMusic).Table(*root, result.levels);
        }
    } catch (const std::exception& e) {  // a resolver that throws, or running out of memory
        json.fail("(file)", std::string("cannot be read: ") + e.what());
    }
    result.error = json.error();
    // A non-empty error is the sole sign of failure, so a partly filled table is emptied here,
    // also after an exception.
    if (!result.error.empty()) result.levels.clear();
    return result;
}

}  // namespace Tarnwick
