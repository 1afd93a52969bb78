// The shipped scene data keeps the bounds the game relies on: every reachable level is covered, every
// ring size the table uses has a template, and no ring draws more pieces than its template holds.
#include "data/LevelConfig.h"
#include "platform/storage/Resources.h"
#include "scenes/GameData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>

namespace {

// When loading fails, the EXPECT marks the test as failed and prints the loader's error, and the
// caller gets empty data. Tests that need entries therefore assert that there are some before they
// use them.
scenes::GameData shippedData() {
    engine::DirectoryResources resources(SPINSHOT_ASSETS_DIR);
    scenes::SoundLibrary sounds;
    std::string error;
    std::optional<scenes::GameData> data = scenes::loadGameData(resources, sounds, error);
    EXPECT_TRUE(data.has_value()) << error;
    return data ? *data : scenes::GameData{};
}

// A scratch resource folder with the shipped levels and rings, for a guns.json of the test's own.
std::filesystem::path folderWithShippedLevelsAndRings(const std::string& prefix) {
    const auto root = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::create_directories(root / "data");
    // guns.json is left out because each test writes its own.
    for (const char* file : {"levels.json", "rings.json"}) {
        std::filesystem::copy_file(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data" / file,
                                   root / "data" / file, std::filesystem::copy_options::overwrite_existing);
    }
    return root;
}

}  // namespace

TEST(SceneData, EveryReachableLevelIsCovered) {
    const scenes::GameData data = shippedData();
    ASSERT_FALSE(data.levels.empty());
    // Levels start at 1 and grow by one per win without an upper bound: walk every entry boundary.
    std::int32_t level = 1;
    // MaxLevel() is the first level past an entry, so it is also the next level to look up: an
    // entry from 1 with a maximum of 5 covers 1 to 4, and the walk goes on at 5. A gap makes Find
    // return null and stops the test. The walk ends when an entry reaches INT_MAX.
    while (level < INT_MAX) {
        const Tarnwick::LevelConfig* entry = Tarnwick::LevelConfig::Find(data.levels, level);
        ASSERT_NE(entry, nullptr) << "level " << level << " has no entry";
        level = entry->MaxLevel();
    }
    // The upper bound is exclusive, so INT_MAX - 1 is the highest level an entry can cover.
    EXPECT_NE(Tarnwick::LevelConfig::Find(data.levels, INT_MAX - 1), nullptr);
}

TEST(SceneData, RingsFitTheirTemplatesAndBulletsLeaveASpare) {
    const scenes::GameData data = shippedData();
    for (const Tarnwick::LevelConfig& entry : data.levels) {
        EXPECT_GE(entry.MinExtraBullet(), 1) << "entry from level " << entry.MinLevel();
        // Strictly greater, because the maximum itself is not drawn and equal bounds would leave
        // nothing to choose from. The piece numbers below follow the same rule.
        EXPECT_GT(entry.MaxExtraBullet(), entry.MinExtraBullet());
        EXPECT_FALSE(entry.ListTargetConfig().empty());
        for (const Tarnwick::TargetConfig& ring : entry.ListTargetConfig()) {
            const scenes::RingShape* shape = data.ringShape(ring.TargetSize());
            ASSERT_NE(shape, nullptr) << "no template for a size used by level " << entry.MinLevel();
            EXPECT_LT(ring.MinTargetPieceNumber(), ring.MaxTargetPieceNumber());
            // The maximum is exclusive: a ring with a maximum of 6 draws at most 5 pieces, so a
            // template of 5 is enough.
            EXPECT_LE(ring.MaxTargetPieceNumber() - 1, shape->pieces)
                << "level " << entry.MinLevel() << " draws more pieces than the template holds";
            // Equal speeds are allowed here, which gives a ring one fixed speed.
            EXPECT_LE(ring.MinTargetRotatingSpeed(), ring.MaxTargetRotatingSpeed());
        }
    }
}

TEST(SceneData, FiveGunsOrMoreWithDistinctNamesTheFirstFree) {
    const scenes::GameData data = shippedData();
    // Asserted rather than expected, since front() on an empty list is undefined.
    ASSERT_GE(data.guns.size(), 5u);
    EXPECT_EQ(data.guns.front().characterPrice, 0) << "the first gun is the one a fresh player holds";
    bool anyFree = false;
    for (std::size_t i = 0; i < data.guns.size(); ++i) {
        anyFree = anyFree || data.guns[i].characterPrice == 0;
        // Starting at i + 1 compares each pair once and never a gun with itself.
        for (std::size_t j = i + 1; j < data.guns.size(); ++j)
            EXPECT_NE(data.guns[i].characterName, data.guns[j].characterName);
    }
    EXPECT_TRUE(anyFree) << "a fresh player needs a gun";
}

TEST(SceneData, AGunFaultIsRefusedWithFileAndField) {
    const auto root = folderWithShippedLevelsAndRings("spinshot-guns-");
    // The fields the cases have in common, all valid, so that the one field a case spoils is the
    // one reported. The text has no closing brace; each case adds it after its own fields.
    const std::string pistol = R"("characterPrice": 0, "shootingForce": 100, "bodyColor": [1,1,1,1],
                                  "accentColor": [0,0,0,1], "muzzle": [0,0,1])";
    struct Case {
        std::string guns;
        const char* field;
    };
    // In turn an unknown style, a name used twice, and a colour with two components. The repeated
    // name is reported at [1], the later of the two guns.
    for (const Case& c :
         {Case{R"([{"characterName": "A", "style": "bazooka", )" + pistol + "}]", "guns.json: [0].style"},
          Case{R"([{"characterName": "A", "style": "pistol", )" + pistol + R"(},
                  {"characterName": "A", "style": "rifle", )" +
                   pistol + "}]",
               "guns.json: [1].characterName"},
          Case{R"([{"characterName": "A", "style": "pistol", "lockColor": [1, 1], )" + pistol + "}]",
               "guns.json: [0].lockColor"}}) {
        // The stream closes at the end of the statement, so the text is on disk before the loader
        // opens the file.
        std::ofstream(root / "data" / "guns.json") << c.guns;
        engine::DirectoryResources resources(root);
        scenes::SoundLibrary sounds;
        std::string error;
        EXPECT_FALSE(scenes::loadGameData(resources, sounds, error).has_value()) << c.field;
        // Looks for the file and field within the message, so its remaining wording may change
        // without breaking this test.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    std::filesystem::remove_all(root);
}

TEST(SceneData, AGunNamedLikeAnotherSaveKeyIsRefusedWithFileAndField) {
    const auto root = folderWithShippedLevelsAndRings("spinshot-data-");
    // Names the save file already uses as keys for something else; a gun with such a name would
    // share that entry. The other fields are valid, so the name alone can be at fault.
    for (const char* name : {"TOTALCOINS", "SOUND_KEY", "DESERT", "CLAIMED_DAY_1"}) {
        std::ofstream(root / "data" / "guns.json")
            << R"([{"characterName": ")" << name
            << R"(", "characterPrice": 0, "shootingForce": 100, "style": "pistol", "bodyColor": [1,1,1,1],
                 "accentColor": [0,0,0,1], "muzzle": [0,0,1]}])";
        engine::DirectoryResources resources(root);
        scenes::SoundLibrary sounds;
        std::string error;
        EXPECT_FALSE(scenes::loadGameData(resources, sounds, error).has_value()) << name;
        EXPECT_NE(error.find("guns.json: [0].characterName"), std::string::npos) << error;
    }
    std::filesystem::remove_all(root);
}

namespace {

// The shipped data files in a folder of their own, where one file at a time is replaced.
class EditedData {
  public:
    EditedData()
        : root_(std::filesystem::temp_directory_path() / ("spinshot-edited-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(root_);
        // The copy below creates `data` itself but not the folder above it, so root_ has to exist
        // first.
        std::filesystem::create_directories(root_);
        // Without the recursive option this copies the files directly inside the folder and no
        // subfolders.
        std::filesystem::copy(shipped(), root_ / "data");
    }
    ~EditedData() { std::filesystem::remove_all(root_); }

    // The loader's error with `file` replaced by `text` (empty when the data loads); the shipped file
    // is put back afterwards.
    std::string errorWith(const std::string& file, const std::string& text) {
        std::ofstream(root_ / "data" / file, std::ios::trunc) << text;
        engine::DirectoryResources resources(root_);
        scenes::SoundLibrary sounds;
        std::string error;
        const bool loaded = scenes::loadGameData(resources, sounds, error).has_value();
        // Put back before returning, whether or not the data loaded, so that cases do not affect
        // each other and can run in any order.
        std::filesystem::copy_file(shipped() / file, root_ / "data" / file,
                                   std::filesystem::copy_options::overwrite_existing);
        return loaded ? std::string() : error;
    }

  private:
    static std::filesystem::path shipped() { return std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data"; }
    std::filesystem::path root_;
};

// Each value that ringsWith is asked to replace occurs once in this text; keep it so when editing,
// because the first match is the one replaced.
const std::string kSmall =
    R"({"targetSize": "SMALL", "radius": 1.5, "pieces": 8, "thickness": 0.32, "height": 0.45})";

// The shipped ring templates with the SMALL one's `from` replaced by `to`.
std::string ringsWith(const std::string& from, const std::string& to) {
    // Works on a copy, so kSmall stays intact for the next case. `from` must occur in the text:
    // otherwise find returns npos and replace throws std::out_of_range.
    std::string small = kSmall;
    small.replace(small.find(from), from.size(), to);
    return "[" + small + R"(,
        {"targetSize": "NORMAL", "radius": 2.1, "pieces": 12, "thickness": 0.32, "height": 0.45},
        {"targetSize": "MEDIUM", "radius": 2.7, "pieces": 16, "thickness": 0.32, "height": 0.45},
        {"targetSize": "BIG", "radius": 3.3, "pieces": 20, "thickness": 0.32, "height": 0.45}])";
}

// One file to replace, its new text, and the complete message expected from the loader.
struct DataCase {
    std::string file;
    std::string text;
    std::string error;
};

}  // namespace

TEST(SceneData, DataThatCannotBePlayedIsRefusedNamingTheFileAndTheField) {
    // Some faults show up only between files: four pieces are a valid SMALL template, but
    // levels.json draws up to five, so the message names levels.json. In the last case the
    // brackets at bytes 0 to 31 open the 32 allowed levels, and the one at byte 32 is the first
    // too deep.
    const DataCase cases[] = {
        {"rings.json", ringsWith("8", "3.9"), "rings.json: [0].pieces: expected a whole number from 1 to 64"},
        {"rings.json", ringsWith("1.5", "1e308"),
         "rings.json: [0].radius: expected a number from 0.01 to 50"},
        {"rings.json", ringsWith("1.5", "0.0001"),
         "rings.json: [0].radius: expected a number from 0.01 to 50"},
        {"rings.json", ringsWith("0.45", "0.45, \"colour\": 1"), "rings.json: [0].colour: unknown field"},
        {"rings.json", ringsWith("SMALL", "NORMAL"),
         "rings.json: [1].targetSize: a second template of size NORMAL"},
        {"rings.json", ringsWith("8", "4"),
         "levels.json: [0].rings[0].maxTargetPieceNumber: draws up to 5 pieces, but the SMALL ring of "
         "rings.json "
         "holds 4"},
        {"rings.json", "[" + kSmall + "]",
         "levels.json: [2].rings[1].targetSize: rings.json has no NORMAL ring"},
        {"adverts.json", R"({"bannerAdType": "ADMOB"})", "adverts.json: showingBannerAdDelay: missing"},
        {"guns.json", std::string(40, '[') + std::string(40, ']'),
         "guns.json: (file): nested deeper than 32 levels (at byte 32)"},
    };
    EditedData data;
    // Replacing 8 by 8 changes nothing, so this shows that the unedited templates load with the
    // shipped levels. Without it, a case below could fail for a reason other than its edit.
    ASSERT_EQ(data.errorWith("rings.json", ringsWith("8", "8")), "")
        << "the shipped templates as written here";
    // The whole message is compared, so a change to the loader's wording has to be made in the
    // table too.
    for (const DataCase& c : cases) EXPECT_EQ(data.errorWith(c.file, c.text), c.error) << c.text;
}
