// The spinshot executable end to end: flags, the scripted driver's conversation, the bot's attempts
// and the save file it leaves.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// One folder per test process, so that runs of the suite side by side never share a save file.
std::filesystem::path scratchFolder() {
    const auto dir = std::filesystem::temp_directory_path() / ("spinshot-exe-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

GameRun runGame(const std::string& arguments, const std::string& script = "") {
    const std::filesystem::path dir = scratchFolder();
    std::filesystem::create_directories(dir);
    const std::filesystem::path scriptFile = dir / (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(SPINSHOT_EXE) + " " + arguments + " < " + scriptFile.string() + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    std::string pending;
    while (fgets(buffer.data(), buffer.size(), pipe)) pending += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(pending);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

std::string freshSave(const std::string& name) {
    const auto path = scratchFolder() / (name + ".db");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// Read-write: a save file in write-ahead-log mode needs its shared-memory file to be read.
std::map<std::string, long long> savedIntegers(const std::string& path) {
    std::map<std::string, long long> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM preferences WHERE typeof(value) = 'integer'", -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            values[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int64(statement, 1);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

}  // namespace

TEST(Executable, BadFlagsAndValuesGetOneLineAndExitCodeTwo) {
    for (const char* flags : {"--bogus", "--seed", "--seed abc", "--frames 0", "--seconds -1", "--frame-time 5"}) {
        EXPECT_EQ(runGame(flags).exitCode, 2) << flags;
    }
    const GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.lines.empty());
}

TEST(Executable, ScriptAnswersEveryLineAndATapFiresOneBullet) {
    const std::string save = freshSave("script");
    const GameRun run = runGame("--headless --seed 7 --prefs " + save + " --script -",
                            "frames 10\nstate\ntap 0.75 0.5\ntap 0.25 0.5\nframes 1\nstate\nget currentLevelTxt\n"
                            "get NoSuchThing\nfly away\nclick ClaimBtn\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 11u);
    const auto before = nlohmann::json::parse(run.lines[1]);
    const auto after = nlohmann::json::parse(run.lines[5]);
    EXPECT_EQ(before["ingameState"], "Ingame_Playing");
    EXPECT_EQ(after["bullets"].get<int>(), before["bullets"].get<int>() - 1) << "two taps in one frame fire one bullet";
    EXPECT_EQ(nlohmann::json::parse(run.lines[6])["text"], "LEVEL: 1");
    for (int failing : {7, 8, 9}) EXPECT_FALSE(nlohmann::json::parse(run.lines[failing])["ok"].get<bool>()) << run.lines[failing];
    EXPECT_EQ(nlohmann::json::parse(run.lines[10])["prefs"]["TARNWICK_SAVED_LEVEL"], 1);
}

TEST(Executable, StrictScriptStopsAtTheFirstErrorWithExitCodeThree) {
    const GameRun run = runGame("--headless --seed 1 --prefs " + freshSave("strict") + " --strict --script -",
                            "frames 1\nget NoSuchThing\nframes 1\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.lines.size(), 2u);
}

TEST(Executable, BotWinsAndLosesAndCoinsReachTheTotalOnlyThroughClaims) {
    const std::string save = freshSave("bot");
    const GameRun run = runGame("--headless --seed 11 --prefs " + save + " --autoplay --levels 20");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 20u);
    int wins = 0;
    int losses = 0;
    int claimed = 0;
    int expectedLevel = 1;
    for (const std::string& line : run.lines) {
        const auto attempt = nlohmann::json::parse(line);
        EXPECT_EQ(attempt["level"].get<int>(), expectedLevel) << line;
        if (attempt["result"] == "won") {
            ++wins;
            ++expectedLevel;  // the saved level grows with every win
            claimed += attempt["coins"].get<int>();
        } else {
            ++losses;  // a lost level's coins are forfeited
        }
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    const auto saved = savedIntegers(save);
    EXPECT_EQ(saved.at("TARNWICK_SAVED_LEVEL"), expectedLevel);
    EXPECT_EQ(saved.at("TOTALCOINS"), claimed);
}
