/*
 * Runs the game executable in two ways and reads back its saves. runGame hands a shell one command
 * with the script as a file and returns when the game has ended; RunningGame forks and execs it
 * with pipes, so that a test can write, read and signal while it runs. Scripts, saves and error
 * files go to one scratch folder named after the process id. savedIntegers and integrityOf open a
 * save through SQLite directly, without the game.
 */
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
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
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the shell opens it.
    std::ofstream(scriptFile) << script;
    const std::string command =
        std::string(SPINSHOT_EXE) + " " + arguments + " < " + scriptFile.string() + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // fgets cuts a line longer than 4095 characters into pieces, so the pieces are joined first
    // and split at newlines afterwards.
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
    // SQLite could take a leftover log or journal as belonging to the new database, so the side
    // files go too; removing an absent file is no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// Read-write: a save file in write-ahead-log mode needs its shared-memory file to be read.
std::map<std::string, long long> savedIntegers(const std::string& path) {
    std::map<std::string, long long> values;
    sqlite3* db = nullptr;
    // Without the create flag a missing file fails to open, and the result is an empty map.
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

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// With launcher `a b` and arguments `c d`, argv becomes a, b, the executable, c, d. If a pipe
// cannot be made, pid_ stays -1 and wait() answers -1.
RunningGame::RunningGame(const std::string& arguments, const std::string& launcher) {
    static int started = 0;
    errorFile_ = scratchFolder() / ("stderr-" + std::to_string(++started));
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::signal(SIGPIPE, SIG_IGN);  // a write to a game that has ended fails instead of ending the test
    std::vector<std::string> words = wordsOf(arguments);
    words.insert(words.begin(), SPINSHOT_EXE);
    const std::vector<std::string> launch = wordsOf(launcher);
    words.insert(words.begin(), launch.begin(), launch.end());
    std::vector<char*> argv;
    // These pointers reach into words, which must not change from here until execv.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int error = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(error, STDERR_FILENO);
        // The child must drop its copy of in[1], or it would itself keep its standard input open
        // and never see the end of it.
        for (int fd : {in[0], in[1], out[0], out[1], error}) close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Holding on to out[1] here would keep nextLine from ever seeing the end of the output.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

RunningGame::~RunningGame() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        wait();
    }
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
}

// A read that brings two whole lines and part of a third answers two calls without polling again;
// the part stays in pending_ until its newline arrives.
std::optional<std::string> RunningGame::nextLine(double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Also keeps a negative time from poll, which would then wait without limit.
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) return std::nullopt;  // the game closed its output
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void RunningGame::write(const std::string& text) {
    const ssize_t written = ::write(input_, text.data(), text.size());
    EXPECT_EQ(written, static_cast<ssize_t>(text.size()));
}

void RunningGame::signal(int number) {
    // Once wait() has reaped the process its number may pass to another, so no signal is sent
    // after that.
    if (pid_ > 0 && !status_) kill(pid_, number);
}

// The status is kept, as a process can be reaped only once; a game ended by SIGKILL, signal 9,
// gives 137.
int RunningGame::wait() {
    if (!status_ && pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_.value_or(-1);
}

std::vector<std::string> RunningGame::errorLines() const {
    std::vector<std::string> lines;
    std::ifstream in(errorFile_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        // Only the first row is read, and its text is copied into result before finalize frees it.
        result = statement && sqlite3_step(statement) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace gameprocess
