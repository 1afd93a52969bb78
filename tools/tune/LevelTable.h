#pragma once
// The level table as the tuner edits it: JSON entries in the form the game's loader reads
// (data/LevelTableLoader.h). A level's entry can be made harder or easier along one scale, the
// difficulty: 0 is the entry as it is; each step up turns the rings faster, gives fewer extra bullets
// and shows more pieces, each step down the other way, always within what the loader and the ring
// templates accept. A proposal is the table with an entry of its own for each tuned level.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace tune {

using Json = nlohmann::json;

// Pieces of each ring template by its size name ("SMALL"), from data/rings.json.
using RingCapacity = std::map<std::string, int, std::less<>>;

// Reads a JSON file; null with `error` set when it cannot be read or parsed.
Json readJsonFile(const std::filesystem::path& file, std::string& error);
RingCapacity ringCapacity(const std::filesystem::path& assets, std::string& error);

// The entry the game uses for `level`: the first in file order whose range holds it. Null when none.
Json entryFor(const Json& table, int level);
// `entry` moved `difficulty` steps along the scale (see above), its level range unchanged.
Json withDifficulty(const Json& entry, double difficulty, const RingCapacity& capacity);
// A table that plays `entry` at every level: the tuner's way of measuring one level's entry alone.
std::string tableOfOne(const Json& entry);
// `table` with its own entry for each level in `tuned` (level to entry); the other levels keep their
// entries, and neighbouring entries that differ only in their range are joined.
Json proposedTable(const Json& table, const std::map<int, Json>& tuned);
// What differs between two entries of a level, in words ("ring 1 (SMALL): speed 30-45 -> 24-36
// degrees/s"); empty when they play alike.
std::string describeChange(const Json& before, const Json& after);
// Whether the game's own loaders accept `tableText` as its level table beside the other assets;
// otherwise `error` says why as the game would.
bool gameAccepts(const std::string& tableText, const std::filesystem::path& assets, std::string& error);

}  // namespace tune
