/*
 * Turns level-table JSON into easier or harder variants, merges those into a new table and puts
 * the differences into words. Entries travel as copies: entryFor picks one, withDifficulty moves
 * it along the scale, and proposedTable works the results in, leaving its inputs untouched. The
 * editing functions read fields without checking that they exist, so a table has to pass
 * gameAccepts before they see it. Level and count ranges are half-open.
 */
#include "tools/tune/LevelTable.h"

#include "platform/storage/Resources.h"
#include "scenes/GameData.h"
#include "scenes/SoundLibrary.h"
#include "tools/tune/OverlayResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace tune {

namespace {

// One step of difficulty: rings this many times faster, this many extra bullets fewer, this many
// pieces more on each ring (the counts rounded to whole ones).
constexpr double kSpeedFactorPerStep = 1.6;
constexpr double kExtraBulletsPerStep = 2.0;
constexpr double kPiecesPerStep = 1.0;
constexpr double kFastestDegreesPerSecond = 3600.0;  // the loader's bound
constexpr int kHighestLevel = std::numeric_limits<std::int32_t>::max();

// Keeps one decimal, so 37.947 becomes 37.9, and caps what a high difficulty would push past the
// loader's bound.
double roundedSpeed(double degreesPerSecond) {
    return std::clamp(std::round(degreesPerSecond * 10.0) / 10.0, 0.0, kFastestDegreesPerSecond);
}

// A [min, max) count range shifted by `shift`, kept at or above `lowest` and drawing at most `most`.
void shiftRange(Json& object, const char* minKey, const char* maxKey, int shift, int lowest, int most) {
    const int width = object[maxKey].get<int>() - object[minKey].get<int>();
    const int low = std::clamp(object[minKey].get<int>() + shift, lowest, most);
    object[minKey] = low;
    // The upper end is exclusive, hence most + 1: [2, 5) shifted by 1 with a `most` of 4 gives low
    // 3 and an upper end of 5 instead of 6, so 3 or 4 is drawn.
    object[maxKey] = std::clamp(low + width, low, most + 1);
}

bool sameExceptRange(Json a, Json b) {
    for (Json* entry : {&a, &b}) {
        entry->erase("minLevel");
        entry->erase("maxLevel");
    }
    return a == b;
}

// An exclusive upper end is shown as the last value drawn: [2, 5) reads "2-4" and [2, 3) just "2".
std::string range(const Json& object, const char* minKey, const char* maxKey, bool upperIncluded) {
    std::ostringstream text;
    const double low = object[minKey].get<double>();
    const double high = object[maxKey].get<double>() - (upperIncluded ? 0.0 : 1.0);
    text << low;
    if (high > low) text << "-" << high;
    return text.str();
}

void describe(std::ostringstream& out, const std::string& what, const std::string& before,
              const std::string& after, const char* unit = "") {
    if (before == after) return;
    // A position past 0 means an earlier difference was written, so the separator falls between
    // items.
    if (out.tellp() > 0) out << "; ";
    out << what << " " << before << " -> " << after << unit;
}

}  // namespace

Json readJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, malformed text comes back as a discarded value, which becomes
    // the error below.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = file.string() + " is not JSON";
        return nullptr;
    }
    return parsed;
}

RingCapacity ringCapacity(const std::filesystem::path& assets, std::string& error) {
    const Json rings = readJsonFile(assets / "data" / "rings.json", error);
    RingCapacity capacity;
    // A file that could not be read arrives as null and leaves the map empty; withDifficulty then
    // takes its bounds from the entry itself.
    if (!rings.is_array()) return capacity;
    for (const Json& ring : rings) capacity[ring.value("targetSize", "")] = ring.value("pieces", 0);
    return capacity;
}

Json entryFor(const Json& table, int level) {
    for (const Json& entry : table) {
        if (entry["minLevel"].get<int>() <= level && level < entry["maxLevel"].get<int>()) return entry;
    }
    return nullptr;
}

Json withDifficulty(const Json& entry, double difficulty, const RingCapacity& capacity) {
    Json harder = entry;
    const double speedFactor = std::pow(kSpeedFactorPerStep, difficulty);
    // Negated because harder means fewer bullets: difficulty 1 shifts by -2, so [1, 3) becomes [0,
    // 2) once the floor of 0 holds.
    const int bulletShift = -static_cast<int>(std::lround(kExtraBulletsPerStep * difficulty));
    const int pieceShift = static_cast<int>(std::lround(kPiecesPerStep * difficulty));
    shiftRange(harder, "minExtraBullet", "maxExtraBullet", bulletShift, 0, 1000);
    for (Json& ring : harder["rings"]) {
        const auto found = capacity.find(ring["targetSize"].get<std::string>());
        const int most = found != capacity.end() ? found->second : ring["maxTargetPieceNumber"].get<int>();
        shiftRange(ring, "minTargetPieceNumber", "maxTargetPieceNumber", pieceShift, 1, most);
        ring["maxTargetPieceNumber"] =
            std::max(ring["maxTargetPieceNumber"].get<int>(), ring["minTargetPieceNumber"].get<int>());
        for (const char* key : {"minTargetRotatingSpeed", "maxTargetRotatingSpeed"}) {
            ring[key] = roundedSpeed(ring[key].get<double>() * speedFactor);
        }
    }
    return harder;
}

std::string tableOfOne(const Json& entry) {
    Json every = entry;
    every["minLevel"] = 1;
    every["maxLevel"] = kHighestLevel;
    return Json::array({every}).dump();
}

Json proposedTable(const Json& table, const std::map<int, Json>& tuned) {
    // Every level range of the table, cut where a tuned level begins and ends.
    Json pieces = Json::array();
    for (const Json& entry : table) {
        int from = entry["minLevel"].get<int>();
        const int to = entry["maxLevel"].get<int>();
        // Starts at the first tuned level in this range. With 3 and 4 tuned, [1, 10) yields [1,
        // 3), [3, 4), [4, 5) and [5, 10); nothing is left between 3 and 4, so no part of the old
        // entry goes there.
        for (auto level = tuned.lower_bound(from); from < to; ++level) {
            const int cut = level != tuned.end() && level->first < to ? level->first : to;
            if (cut > from) {
                Json part = entry;
                part["minLevel"] = from;
                part["maxLevel"] = cut;
                pieces.push_back(part);
            }
            // Reached when no tuned level remains before `to`; leaving here also keeps the
            // iterator from moving past the end.
            if (cut == to) break;
            Json own = level->second;
            own["minLevel"] = cut;
            own["maxLevel"] = cut + 1;
            pieces.push_back(own);
            from = cut + 1;
        }
    }
    Json joined = Json::array();
    for (const Json& piece : pieces) {
        // An exclusive maximum equal to the next minimum means no level lies between the two.
        // Comparing with the last joined entry lets a run of equal pieces collapse into one.
        if (!joined.empty() && joined.back()["maxLevel"] == piece["minLevel"] &&
            sameExceptRange(joined.back(), piece)) {
            joined.back()["maxLevel"] = piece["maxLevel"];
        } else {
            joined.push_back(piece);
        }
    }
    return joined;
}

// propose reads an empty result as an unchanged level, so a field that withDifficulty learns to
// change has to be described here as well, or its change would not reach the table.
std::string describeChange(const Json& before, const Json& after) {
    std::ostringstream out;
    describe(out, "extra bullets", range(before, "minExtraBullet", "maxExtraBullet", false),
             range(after, "minExtraBullet", "maxExtraBullet", false));
    const Json& ringsBefore = before["rings"];
    const Json& ringsAfter = after["rings"];
    for (std::size_t i = 0; i < std::min(ringsBefore.size(), ringsAfter.size()); ++i) {
        const std::string ring =
            "ring " + std::to_string(i + 1) + " (" + ringsAfter[i]["targetSize"].get<std::string>() + "):";
        describe(out, ring + " speed",
                 range(ringsBefore[i], "minTargetRotatingSpeed", "maxTargetRotatingSpeed", true),
                 range(ringsAfter[i], "minTargetRotatingSpeed", "maxTargetRotatingSpeed", true),
                 " degrees/s");
        describe(out, ring + " pieces",
                 range(ringsBefore[i], "minTargetPieceNumber", "maxTargetPieceNumber", false),
                 range(ringsAfter[i], "minTargetPieceNumber", "maxTargetPieceNumber", false));
    }
    return out.str();
}

bool gameAccepts(const std::string& tableText, const std::filesystem::path& assets, std::string& error) {
    const OverlayResources resources(assets, {{"data/levels.json", tableText}});
    scenes::SoundLibrary sounds(nullptr, scenes::SoundLibrary::Making::AtOnce);
    return scenes::loadGameData(resources, sounds, error).has_value();
}

}  // namespace tune
