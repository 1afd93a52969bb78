// The environments and the daily reward table as read from assets/data: the shipped files, the faults
// a file can have (each refused with its file and field), and which scenery shows for a chosen
// environment that the sceneries' list may not hold.
#include "data/BackgroundSelectionData.h"
#include "platform/core/GameObject.h"
#include "platform/factory/StandardEngine.h"
#include "platform/storage/Resources.h"
#include "scenes/GameData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using Tarnwick::EnvironmentType;

namespace {

// A data folder of the shipped files, with `file` replaced by `text`.
class DataFolder {
  public:
    // The process id in the folder's name keeps test processes that run at the same time out of
    // each other's files. Overwriting lets the copy succeed even where a folder of that name was
    // left behind.
    DataFolder()
        : root_(std::filesystem::temp_directory_path() / ("spinshot-home-data-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(root_ / "data");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data"))
            std::filesystem::copy_file(entry.path(), root_ / "data" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    ~DataFolder() { std::filesystem::remove_all(root_); }

    // The load's error with `file` holding `text` ("" when it loads); the shipped file is put back.
    std::string errorWith(const std::string& file, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the load below reads it.
        std::ofstream(root_ / "data" / file) << text;
        engine::DirectoryResources resources(root_);
        scenes::SoundLibrary sounds;
        std::string error;
        const bool loaded = scenes::loadGameData(resources, sounds, error).has_value();
        // Put back before returning, whether the load succeeded or not, so the next call meets
        // only the fault it writes itself and one DataFolder can serve a whole table of cases.
        std::filesystem::copy_file(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data" / file,
                                   root_ / "data" / file, std::filesystem::copy_options::overwrite_existing);
        return loaded ? std::string() : error;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace

// Each price must be strictly above the one before it. As the first is 0, every later environment
// costs something and no two cost the same.
TEST(HomeData, TheShippedEnvironmentsAreFiveDistinctOnesTheFirstFreeAndPricesGrowing) {
    engine::DirectoryResources resources(SPINSHOT_ASSETS_DIR);
    scenes::SoundLibrary sounds;
    std::string error;
    const auto data = scenes::loadGameData(resources, sounds, error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->environments.size(), 5u);
    EXPECT_EQ(data->environments[0].unlockPrice, 0);
    for (std::size_t i = 1; i < data->environments.size(); ++i)
        EXPECT_GT(data->environments[i].unlockPrice, data->environments[i - 1].unlockPrice);
}

TEST(HomeData, AFaultyFileIsRefusedWithItsFileAndField) {
    DataFolder folder;
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // Each text carries one fault, and the whole message is compared: file, then the entry's index
    // and field, then the reason. A fault of the file as a whole has "(top level)" or "(file)" in
    // the field's place. Rewording a message in the loader means changing it here too.
    const Case cases[] = {
        {"environments.json", R"([{"environmentType": "MOON", "name": "X", "unlockPrice": 0}])",
         "environments.json: [0].environmentType: expected one of FOREST, DESERT, CELEMENTRY, SNOWY, SPRING"},
        {"environments.json", R"([{"environmentType": "FOREST", "name": "X", "unlockPrice": 10}])",
         "environments.json: [0].unlockPrice: the first environment must be free"},
        {"environments.json",
         R"([{"environmentType": "FOREST", "name": "X", "unlockPrice": 0},
             {"environmentType": "FOREST", "name": "Y", "unlockPrice": 5}])",
         "environments.json: [1].environmentType: listed twice"},
        {"environments.json",
         R"([{"environmentType": "FOREST", "name": "X", "unlockPrice": 0},
             {"environmentType": "DESERT", "name": "Y", "unlockPrice": -5}])",
         "environments.json: [1].unlockPrice: expected a whole number from 0 to 1e+09"},
        {"environments.json", R"([{"environmentType": "FOREST", "unlockPrice": 0}])",
         "environments.json: [0].name: missing"},
        {"environments.json", "[]", "environments.json: (top level): expected a list of at least 1"},
        {"rewards.json", R"([{"dayItem": "DAY_2", "rewardedCoins": 10}])",
         "rewards.json: [0].dayItem: wants DAY_1 (the days in order, at most nine)"},
        {"rewards.json", R"([{"dayItem": "DAY_0", "rewardedCoins": 10}])",
         "rewards.json: [0].dayItem: expected one of DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_8, "
         "DAY_9"},
        {"rewards.json", R"([{"dayItem": "DAY_1", "rewardedCoins": -1}])",
         "rewards.json: [0].rewardedCoins: expected a whole number from 0 to 1e+06"},
        {"rewards.json", R"([{"dayItem": "DAY_1"}])", "rewards.json: [0].rewardedCoins: missing"},
        {"rewards.json", "{", "rewards.json: (file): not valid JSON (at byte 2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(folder.errorWith(c.file, c.text), c.error) << c.text;
    // The same folder after all the refusals: an empty error shows both that one day is enough for
    // a table and that the environments file was restored to a form that loads.
    EXPECT_EQ(folder.errorWith("rewards.json", R"([{"dayItem": "DAY_1", "rewardedCoins": 5}])"), "")
        << "a shorter table is a table";
}

TEST(HomeData, AChosenEnvironmentTheSceneriesDoNotHoldShowsTheOneAtItsPlaceClampedToTheList) {
    engine::StandardEngine engine;
    // The scenery objects belong to the engine's world, so the engine is declared first and
    // outlives the list that refers to them.
    const auto scenery = [&](EnvironmentType type) {
        return Tarnwick::BackgroundSelectionData(type, engine.world().createObject("Scenery"));
    };
    // The order differs from the enum's on purpose of the check: DESERT has the value 1 but sits
    // at place 2. A lookup by place alone would show SNOWY for 1, so the cases tell a match by
    // type from the fallback by place.
    const std::vector<Tarnwick::BackgroundSelectionData> threeOfFive = {
        scenery(EnvironmentType::FOREST), scenery(EnvironmentType::SNOWY), scenery(EnvironmentType::DESERT)};
    struct Case {
        int chosen;
        EnvironmentType shown;
    };
    // A type in the list is found by type; otherwise its number is taken as a place and clamped to
    // 0..2. So 2 gives place 2, DESERT; 4 and 70 clamp to 2, DESERT again; -1 clamps to 0, FOREST.
    const Case cases[] = {
        {0, EnvironmentType::FOREST}, {1, EnvironmentType::DESERT},  // held: shown as chosen
        {3, EnvironmentType::SNOWY},  {4, EnvironmentType::DESERT},  // SPRING is not held: the last place
        {2, EnvironmentType::DESERT}, {70, EnvironmentType::DESERT}, {-1, EnvironmentType::FOREST},
    };
    for (const Case& c : cases) {
        const auto chosen = static_cast<EnvironmentType>(c.chosen);
        EXPECT_EQ(Tarnwick::ShownEnvironment(threeOfFive, chosen), c.shown) << c.chosen;
        Tarnwick::ShowChosenBackground(threeOfFive, chosen);
        // The three objects are shared by all the cases, so a count of exactly one also proves
        // that each call hides what the previous call had shown.
        int active = 0;
        for (const auto& entry : threeOfFive) active += entry.BackgroundObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1) << c.chosen;
    }
    // With no sceneries there is no place to clamp to, and the choice comes back unchanged.
    EXPECT_EQ(Tarnwick::ShownEnvironment({}, EnvironmentType::SPRING), EnvironmentType::SPRING);
}
