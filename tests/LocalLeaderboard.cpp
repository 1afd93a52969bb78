/*
 * Runs the leaderboard executable twice. The first run creates a board in a store under the given
 * folder and prints its write and read codes. A forked child then serves that store and reports
 * its address through a pipe. Settings and score URLs are built from those three strings, so check
 * running() before using them.
 */
#include "tests/LocalLeaderboard.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <fstream>

namespace {

std::string trimmed(const char* line) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

LocalLeaderboard::LocalLeaderboard(const std::filesystem::path& folder) {
    const std::string store = "sqlite:" + (folder / "boards.db").string();
    FILE* board = popen((std::string(LEADERBOARD_EXE) + " new-board --store " + store).c_str(), "r");
    char line[128] = {};
    if (board && std::fgets(line, sizeof line, board)) writeCode_ = trimmed(line);
    if (board && std::fgets(line, sizeof line, board)) readCode_ = trimmed(line);
    // Waits for the first run to end, so the board is in the store before the server opens it.
    if (board) pclose(board);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        freopen("/dev/null", "w", stderr);
        execl(LEADERBOARD_EXE, LEADERBOARD_EXE, "serve", "--store", store.c_str(), "--listen", "127.0.0.1:0",
              "--ranking-refresh-ms", "0", "--seconds-per-level", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, fgets meets end of file if the child exits without
    // printing, instead of blocking.
    close(out[1]);
    FILE* listening = fdopen(out[0], "r");
    if (listening && std::fgets(line, sizeof line, listening)) {
        const std::string text = trimmed(line);  // "listening on http://127.0.0.1:PORT/"
        address_ = text.substr(text.find("http://"));
    }
    if (listening) fclose(listening);
}

LocalLeaderboard::~LocalLeaderboard() {
    // pid_ is -1 when no child was started, and kill with -1 would signal every process this user
    // may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

nlohmann::json LocalLeaderboard::leaderboardSettings() const {
    return {{"baseUrl", address_ + "lb/"},
            {"writeCode", writeCode_},
            {"readCode", readCode_},
            {"probeUrl", address_}};
}

std::string LocalLeaderboard::settingsFile(const std::filesystem::path& folder) const {
    const std::filesystem::path file = folder / "settings.json";
    std::ofstream(file) << nlohmann::json{{"leaderboard", leaderboardSettings()}}.dump();
    return file.string();
}

std::string LocalLeaderboard::addScoreUrl(const std::string& name, int level) const {
    return address_ + "lb/" + writeCode_ + "/add-pipe/" + name + "/" + std::to_string(level);
}
