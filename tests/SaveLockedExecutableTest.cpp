// The game beside another program that holds its save file locked (the sqlite3 tool inside a
// transaction): at the start it waits for a lock of a moment and keeps every win; a lock that stays
// ends the run with one line before anything is played; a lock taken during play holds up no frame,
// and every line the bot prints stands for a win already on the disk.
#include "tests/GameProcess.h"
#include "tests/OtherProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using gameprocess::freshSave;
using gameprocess::RunningGame;
using gameprocess::savedIntegers;
using tests::OtherProgram;

// A save in the rollback journal's mode, as another tool makes it: its lock keeps even readers out.
std::string toolMadeSave(const std::string& name) {
    const std::string save = freshSave(name);
    sqlite3* db = nullptr;
    sqlite3_open(save.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return save;
}

int levelOf(const std::string& line) {
    return nlohmann::json::parse(line)["level"].get<int>();
}
bool won(const std::string& line) {
    return nlohmann::json::parse(line)["result"] == "won";
}

}  // namespace

TEST(SaveLockedExecutable, ALockOfAMomentAtTheStartIsWaitedForAndEveryWinIsKept) {
    const std::string save = toolMadeSave("locked-moment");
    OtherProgram other(save);
    ASSERT_TRUE(other.lock());
    RunningGame game("--headless --seed 3 --prefs " + save + " --autoplay --levels 4");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    other.letGo();
    int level = 1;
    while (const auto line = game.nextLine()) {
        ASSERT_EQ(levelOf(*line), level) << *line;
        if (won(*line)) ++level;
    }
    EXPECT_EQ(game.wait(), 0);
    ASSERT_GT(level, 1) << "the bot should win something in four attempts";
    EXPECT_EQ(savedIntegers(save)["TARNWICK_SAVED_LEVEL"], level);
}

TEST(SaveLockedExecutable, ALockThatStaysAtTheStartEndsTheRunWithOneLineAndPlaysNothing) {
    const std::string save = toolMadeSave("locked-stays");
    OtherProgram other(save);
    ASSERT_TRUE(other.lock());
    RunningGame game("--headless --seed 3 --prefs " + save + " --autoplay --levels 2");
    EXPECT_EQ(game.wait(), 1);
    const std::vector<std::string> error = game.errorLines();
    ASSERT_EQ(error.size(), 1u);
    EXPECT_NE(error[0].find("locked by another program"), std::string::npos) << error[0];
    EXPECT_FALSE(game.nextLine(0.5)) << "it played";
    other.letGo();
}

// Another program takes the write lock of a save the game made (in the write-ahead log's mode, so the
// game can read it) before the game starts, and keeps it for a while: a line printed while the lock is
// still held would be a win that is not on the disk. Every line stands for a win saved.
TEST(SaveLockedExecutable, ALockDuringPlayLetsNoLinePrintAWinThatIsNotOnTheDisk) {
    const std::string save = freshSave("locked-in-play");
    RunningGame maker("--headless --prefs " + save + " --frames 1");
    ASSERT_EQ(maker.wait(), 0);
    OtherProgram other(save);
    ASSERT_TRUE(other.lock());
    RunningGame game("--headless --seed 3 --prefs " + save + " --autoplay --levels 2");
    int level = 1;
    std::optional<std::string> line = game.nextLine(8.0);  // the bot wins its first attempt in far less
    if (line) {
        ASSERT_TRUE(won(*line)) << *line;
        EXPECT_GE(savedIntegers(save)["TARNWICK_SAVED_LEVEL"], ++level) << "printed, not saved: " << *line;
    }
    other.letGo();
    while ((line = game.nextLine())) {
        if (won(*line)) ++level;
        EXPECT_GE(savedIntegers(save)["TARNWICK_SAVED_LEVEL"], level) << "printed, not saved: " << *line;
    }
    EXPECT_EQ(game.wait(), 0);
    EXPECT_GT(level, 1);
    EXPECT_EQ(savedIntegers(save)["TARNWICK_SAVED_LEVEL"], level);
}
