/*
 * Feeds JSON text to LevelTableLoader and checks both outcomes: a good table becomes LevelConfig
 * entries, and a bad one gives no levels plus an error naming file, position and field. The
 * helpers assemble the JSON as strings: a ring is wrapped into an entry, and entries are wrapped
 * into a list by each test. The fixture supplies the resolver that turns music names into clips.
 * The failing cases mostly change one thing in an otherwise valid table, so the reported error can
 * be tied to that change.
 */
#include "data/LevelTableLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace Tarnwick;

// Stand-ins for the audio backend's clips: distinct non-null handles that are never played.
std::shared_ptr<engine::AudioClip> fakeClip(int& storage) {
    // The aliasing constructor makes the pointer own a throwaway int while pointing at `storage`,
    // so releasing the clip does not try to free the fixture's member.
    return std::shared_ptr<engine::AudioClip>(std::make_shared<int>(0),
                                              reinterpret_cast<engine::AudioClip*>(&storage));
}

class LevelTableLoaderTest : public ::testing::Test {
  protected:
    // An unknown name resolves to an empty SoundClip, which the loader is expected to report as a
    // sound that does not exist.
    LevelTableResult load(const std::string& json) {
        return LevelTableLoader::Load(json, "levels.json", [this](std::string_view name) {
            const auto it = clips_.find(std::string(name));
            return it == clips_.end() ? SoundClip{} : it->second;
        });
    }

    // Two separate members give two different addresses, which lets a test tell which clip an
    // entry received.
    int calmStorage_ = 0;
    int fastStorage_ = 0;
    std::map<std::string, SoundClip> clips_ = {{"calm", SoundClip(fakeClip(calmStorage_))},
                                               {"fast", SoundClip(fakeClip(fastStorage_))}};
};

// A valid ring that the other helpers start from. Its minimums reappear in expected errors: 4
// pieces and speed 15 are the lower limits quoted when a test sets a maximum too low.
const std::string kRing = R"({"rotateDirection": "ANTI_CLOCK_WISE", "targetSize": "MEDIUM",
    "minTargetPieceNumber": 4, "maxTargetPieceNumber": 8, "coinNumber": 3,
    "minTargetRotatingSpeed": 15, "maxTargetRotatingSpeed": 42.5, "targetColor": [1, 0.5, 0, 1]})";

// `extra` is pasted in as raw JSON before "rings", so it must bring its own trailing comma; an
// empty string leaves the music out. `ring` is raw as well and may hold nothing, several rings or
// something that is not a ring.
std::string entryWith(const std::string& ring, const std::string& extra = R"("music": "calm",)") {
    return R"({"minLevel": 1, "maxLevel": 5, "minExtraBullet": 2, "maxExtraBullet": 6, )" + extra +
           R"( "rings": [)" + ring + "]}";
}

TEST_F(LevelTableLoaderTest, ReadsEntriesAndRingsInFileOrder) {
    // The second entry starts at 5, the first one's excluded upper bound, so the table has no gap.
    const LevelTableResult result = load("[" + entryWith(kRing) + R"(,
        {"minLevel": 5, "maxLevel": 9, "minExtraBullet": 0, "maxExtraBullet": 0, "music": "fast",
         "rings": [)" + kRing + "," + kRing +
                                         "]}]");
    // Stops the test here on a failed load, since the lines below index into the levels.
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.levels.size(), 2u);
    const LevelConfig& first = result.levels[0];
    EXPECT_EQ(first.MinLevel(), 1);
    EXPECT_EQ(first.MaxLevel(), 5);
    EXPECT_EQ(first.MinExtraBullet(), 2);
    EXPECT_EQ(first.MaxExtraBullet(), 6);
    EXPECT_EQ(first.BackgroundMusicClip().AudioClip(), clips_["calm"].AudioClip());
    ASSERT_EQ(first.ListTargetConfig().size(), 1u);
    const TargetConfig& ring = first.ListTargetConfig()[0];
    EXPECT_EQ(ring.RotateDirection(), RotateDirection::ANTI_CLOCK_WISE);
    EXPECT_EQ(ring.TargetSize(), TargetSize::MEDIUM);
    EXPECT_EQ(ring.MinTargetPieceNumber(), 4);
    EXPECT_EQ(ring.MaxTargetPieceNumber(), 8);
    EXPECT_EQ(ring.CoinNumber(), 3);
    EXPECT_EQ(ring.MinTargetRotatingSpeed(), 15.0f);
    EXPECT_EQ(ring.MaxTargetRotatingSpeed(), 42.5f);
    EXPECT_EQ(ring.TargetColor(), (engine::Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(result.levels[1].BackgroundMusicClip().AudioClip(), clips_["fast"].AudioClip());
    EXPECT_EQ(result.levels[1].ListTargetConfig().size(), 2u);
}

TEST_F(LevelTableLoaderTest, MusicIsOptional) {
    const LevelTableResult result = load("[" + entryWith(kRing, "") + "]");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.levels[0].BackgroundMusicClip().AudioClip(), nullptr);
}

// Replaces one field's value in a copy of kRing. `field` must be one that kRing has, and `value`
// is raw JSON, so a string needs its own quotes: ringWith("coinNumber", "-3") turns `3` into `-3`.
std::string ringWith(const std::string& field, const std::string& value) {
    std::string ring = kRing;
    const std::size_t at = ring.find("\"" + field + "\"");
    const std::size_t start = ring.find(':', at) + 1;
    std::size_t end = start;
    int depth = 0;
    // The value ends at the first comma or closing brace outside square brackets. Counting depth
    // carries the scan over the commas within targetColor's list.
    while (depth > 0 || (ring[end] != ',' && ring[end] != '}')) {
        depth += ring[end] == '[' ? 1 : ring[end] == ']' ? -1 : 0;
        ++end;
    }
    return ring.replace(start, end - start, " " + value);
}

TEST_F(LevelTableLoaderTest, AMalformedTableNamesTheFileAndTheField) {
    // Limits can depend on an earlier field: minLevel 6 makes the allowed maxLevel start at 6.
    // 3000000000 is whole but past 32 bits, and 1e40 fits a double but not a float, yet both must
    // be met with the ordinary range message.
    const std::pair<std::string, std::string> cases[] = {
        {"[1, 2", "levels.json: (file): not valid JSON"},
        {"{}", "levels.json: (top level): expected a list"},
        {"[]", "levels.json: (top level): the level table has no entries"},
        {"[" + entryWith(kRing, R"("music": "jazz",)") + "]",
         "levels.json: [0].music: no sound is named 'jazz'"},
        {"[" + entryWith(kRing, R"("music": 7,)") + "]", "[0].music: expected the name of a sound"},
        {"[" + entryWith(kRing, R"("colour": 1,)") + "]", "[0].colour: unknown field"},
        {R"([{"minLevel": 1, "maxLevel": 5, "minExtraBullet": 2, "rings": [)" + kRing + "]}]",
         "[0].maxExtraBullet: missing"},
        {R"([{"minLevel": 6, "maxLevel": 5, "minExtraBullet": 2, "maxExtraBullet": 6, "rings": [)" + kRing +
             "]}]",
         "[0].maxLevel: expected a whole number from 6 to 2147483647"},
        {R"([{"minLevel": 1.5, "maxLevel": 5, "minExtraBullet": 2, "maxExtraBullet": 6, "rings": [)" + kRing +
             "]}]",
         "[0].minLevel: expected a whole number from 1 to 2147483647"},
        {R"([{"minLevel": 1, "maxLevel": 3000000000, "minExtraBullet": 2, "maxExtraBullet": 6, "rings": [)" +
             kRing + "]}]",
         "[0].maxLevel: expected a whole number from 1 to 2147483647"},
        {R"([{"minLevel": 1, "maxLevel": 5, "minExtraBullet": -1, "maxExtraBullet": 6, "rings": [)" + kRing +
             "]}]",
         "[0].minExtraBullet: expected a whole number from 0 to 1000"},
        {"[" + entryWith("") + "]", "[0].rings: expected a list of at least 1"},
        {"[" + entryWith(kRing) + "," + entryWith(ringWith("targetSize", "\"HUGE\"")) + "]",
         "[1].rings[0].targetSize: expected one of SMALL, NORMAL, MEDIUM, BIG"},
        {"[" + entryWith(ringWith("rotateDirection", "0")) + "]",
         "[0].rings[0].rotateDirection: expected one of CLOCK_WISE, ANTI_CLOCK_WISE"},
        {"[" + entryWith(ringWith("maxTargetPieceNumber", "3")) + "]",
         "[0].rings[0].maxTargetPieceNumber: expected a whole number from 4 to 64"},
        {"[" + entryWith(ringWith("minTargetPieceNumber", "0")) + "]",
         "[0].rings[0].minTargetPieceNumber: expected a whole number from 1 to 64"},
        {"[" + entryWith(ringWith("coinNumber", "\"2\"")) + "]",
         "[0].rings[0].coinNumber: expected a whole number"},
        {"[" + entryWith(ringWith("maxTargetRotatingSpeed", "1e40")) + "]",
         "[0].rings[0].maxTargetRotatingSpeed: expected a number from 15 to 3600"},
        {"[" + entryWith(ringWith("maxTargetRotatingSpeed", "5")) + "]",
         "[0].rings[0].maxTargetRotatingSpeed: expected a number from 15 to 3600"},
        {"[" + entryWith(ringWith("targetColor", "[1, 0.5, 0]")) + "]",
         "[0].rings[0].targetColor: expected 4 numbers from 0 to 1"},
        {"[" + entryWith(ringWith("targetColor", "[1, 2, 0, 1]")) + "]",
         "[0].rings[0].targetColor: expected 4 numbers from 0 to 1"},
        {"[" + entryWith("[]") + "]", "[0].rings[0]: expected an object"},
    };
    for (const auto& [json, expected] : cases) {
        const LevelTableResult result = load(json);
        EXPECT_FALSE(result.ok()) << json;
        // No partial result is kept: in the "HUGE" case entry 0 is valid, and still no levels come
        // back.
        EXPECT_TRUE(result.levels.empty()) << json;
        // Some expected texts leave out the file name, so this looks for them anywhere in the
        // message, and the prefix is checked separately below.
        EXPECT_NE(result.error.find(expected), std::string::npos)
            << "error: " << result.error << "\nwanted: " << expected;
        EXPECT_EQ(result.error.rfind("levels.json: ", 0), 0u) << result.error;
    }
}

std::string entryFrom(int minLevel, int maxLevel) {
    return R"({"minLevel": )" + std::to_string(minLevel) + R"(, "maxLevel": )" + std::to_string(maxLevel) +
           R"(, "minExtraBullet": 2, "maxExtraBullet": 6, "rings": [)" + kRing + "]}";
}

// Gives one ring even for a count of 0, because the first is added before the loop.
std::string ringsOf(int count) {
    std::string rings = kRing;
    for (int i = 1; i < count; ++i) rings += "," + kRing;
    return rings;
}

// Tables that parse but could not be played: no way to win, counts whose sums leave 32 bits, levels
// with no entry, and files that would take the reader too deep or past a double.
TEST_F(LevelTableLoaderTest, AnUnplayableTableIsRefusedNamingTheField) {
    // Since maxLevel is excluded, entries 1 to 5 and 6 to 9 leave level 5 uncovered, and a table
    // starting at 3 lacks levels 1 and 2. 1e308 is a valid double and fails the speed limit, while
    // 1e400 is not and is refused for the whole file. Seventeen rings is one over the limit.
    const std::pair<std::string, std::string> cases[] = {
        {"[" + entryFrom(1, 5) + "," + entryFrom(6, 9) + "]",
         "levels.json: [1].minLevel: no entry covers levels 5 to 5"},
        {"[" + entryFrom(3, 9) + "]", "levels.json: [0].minLevel: no entry covers levels 1 to 2"},
        {"[" + entryFrom(0, 9) + "]", "levels.json: [0].minLevel: expected a whole number from 1 to"},
        {"[" + entryWith(ringWith("minTargetPieceNumber", "2147483647")) + "]",
         "levels.json: [0].rings[0].minTargetPieceNumber: expected a whole number from 1 to 64"},
        {"[" + entryWith(ringWith("coinNumber", "-3")) + "]",
         "levels.json: [0].rings[0].coinNumber: expected a whole number from 0 to 64"},
        {R"([{"minLevel": 1, "maxLevel": 5, "minExtraBullet": 2147483000, "maxExtraBullet": 2147483647, "rings": [)" +
             kRing + "]}]",
         "levels.json: [0].minExtraBullet: expected a whole number from 0 to 1000"},
        {"[" + entryWith(ringsOf(17)) + "]", "levels.json: [0].rings: expected at most 16 rings"},
        {"[" + entryWith(ringWith("maxTargetRotatingSpeed", "1e308")) + "]",
         "levels.json: [0].rings[0].maxTargetRotatingSpeed: expected a number from 15 to 3600"},
        {"[" + entryWith(ringWith("maxTargetRotatingSpeed", "1e400")) + "]",
         "levels.json: (file): a number is beyond the range of a double"},
        {std::string(100000, '[') + std::string(100000, ']'),
         "levels.json: (file): nested deeper than 32 levels"},
    };
    for (const auto& [json, expected] : cases) {
        const LevelTableResult result = load(json);
        EXPECT_TRUE(result.levels.empty()) << expected;
        // rfind from position 0 matches at the start alone, so the message must begin with the
        // expected text.
        EXPECT_EQ(result.error.rfind(expected, 0), 0u)
            << "error: " << result.error << "\nwanted: " << expected;
    }
}

TEST_F(LevelTableLoaderTest, EntriesInAnyOrderThatLeaveNoGapAreAccepted) {
    // The later levels come first and both entries cover level 5, so neither sorted order nor
    // separate ranges are required.
    const LevelTableResult result = load("[" + entryFrom(5, 9) + "," + entryFrom(1, 6) + "]");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.levels.size(), 2u);
}

TEST_F(LevelTableLoaderTest, AMissingResolverRefusesNamedMusic) {
    // Calls Load directly because the fixture's load() supplies a resolver; an empty one must lead
    // to the unknown-sound error, not to a call through an empty function.
    const LevelTableResult result = LevelTableLoader::Load("[" + entryWith(kRing) + "]", "levels.json", {});
    EXPECT_NE(result.error.find("[0].music: no sound is named 'calm'"), std::string::npos) << result.error;
}

}  // namespace
