/*
 * Checks how DirectoryResources turns a relative path into a file below its root. The fixture
 * builds a small tree on disk for each test: an `assets` folder used as the root, a file beside it
 * and a link inside that points to that file. Files below the root are read, absent ones give an
 * empty result, and paths that lead out are refused with a log line.
 */
#include "platform/base/Log.h"
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test programs running side by side apart.
class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() {
        base_ = fs::path(::testing::TempDir()) / ("spinshot-resources-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(base_);
        fs::create_directories(base_ / "assets" / "data");
        // Inserting the literal stops at its null character, so the file holds the three bytes
        // `[1,`.
        std::ofstream(base_ / "assets" / "data" / "levels.json", std::ios::binary) << "[1,\0 2]";
        std::ofstream(base_ / "secret.txt") << "outside";
        fs::create_symlink(base_ / "secret.txt", base_ / "assets" / "link.txt");
    }
    ~ResourcesTest() override { fs::remove_all(base_); }

    fs::path base_;
};

TEST_F(ResourcesTest, ReadsFilesBelowTheRoot) {
    const engine::DirectoryResources resources(base_ / "assets");
    EXPECT_EQ(resources.readText("data/levels.json"), "[1,");
    const auto bytes = resources.readBytes("data/levels.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3u);
    EXPECT_TRUE(resources.exists("data/levels.json"));
    EXPECT_TRUE(resources.exists("./data/../data/levels.json") ==
                false);  // ".." is refused even when harmless
    EXPECT_TRUE(engine::DirectoryResources(base_ / "assets/").exists("data/levels.json"));
}

TEST_F(ResourcesTest, MissingFilesAndFoldersAreAbsent) {
    const engine::DirectoryResources resources(base_ / "assets");
    engine::log::ScopedCapture log;
    EXPECT_FALSE(resources.exists("data/nothing.json"));
    // A folder is not a resource, even though the path exists.
    EXPECT_FALSE(resources.exists("data"));
    EXPECT_EQ(resources.readText("data/nothing.json"), std::nullopt);
    EXPECT_EQ(resources.readBytes("data"), std::nullopt);
    EXPECT_TRUE(log.contains("data/nothing.json"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefusedAndLogged) {
    const engine::DirectoryResources resources(base_ / "assets");
    // Covers climbing out, absolute paths, the link, backslashes and the empty path.
    for (const std::string& path : std::vector<std::string>{"../secret.txt", "data/../../secret.txt",
                                                            "/etc/hostname", (base_ / "secret.txt").string(),
                                                            "link.txt", "data\\..\\..\\secret.txt", ""}) {
        // A new capture per path, so an earlier refusal cannot satisfy the check.
        engine::log::ScopedCapture log;
        EXPECT_EQ(resources.readText(path), std::nullopt) << path;
        EXPECT_FALSE(resources.exists(path)) << path;
        EXPECT_TRUE(log.contains("refused")) << path;
    }
}

}  // namespace
