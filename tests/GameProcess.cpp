#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gameprocess {

namespace {

// One folder per test process, so that runs of the suite side by side never share a save file.
std::filesystem::path scratchFolder() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("spinshot-exe-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

GameRun runGame(const std::string& arguments, const std::string& script) {
    const std::filesystem::path dir = scratchFolder();
    const std::filesystem::path scriptFile =
        dir / (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(scriptFile) << script;
    const std::string command =
        std::string(SPINSHOT_EXE) + " " + arguments + " < " + scriptFile.string() + " 2>/dev/null";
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
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// Read-write: a save file in write-ahead-log mode needs its shared-memory file to be read.
std::map<std::string, long long> savedIntegers(const std::string& path) {
    std::map<std::string, long long> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM preferences WHERE typeof(value) = 'integer'", -1,
                           &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            values[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                sqlite3_column_int64(statement, 1);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

}  // namespace gameprocess
