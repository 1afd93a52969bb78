// The leaderboard as a player meets it, with the real service on 127.0.0.1: a first game chooses a
// name through the home screen's ranking screen and finds itself on the board; a second game on
// another save is told the name is taken. Headless frames take no real time, so the scripts let real
// time pass (sleep) for the service to answer.
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The service on a free port with a store of its own, and one board; stopped when the test ends.
class LocalService {
  public:
    explicit LocalService(const std::filesystem::path& folder) {
        const std::string store = "sqlite:" + (folder / "boards.db").string();
        FILE* board = popen((std::string(LEADERBOARD_EXE) + " new-board --store " + store).c_str(), "r");
        char line[128] = {};
        if (board && std::fgets(line, sizeof line, board)) writeCode_ = trimmed(line);
        if (board && std::fgets(line, sizeof line, board)) readCode_ = trimmed(line);
        if (board) pclose(board);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            freopen("/dev/null", "w", stderr);
            execl(LEADERBOARD_EXE, LEADERBOARD_EXE, "serve", "--store", store.c_str(), "--listen",
                  "127.0.0.1:0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* listening = fdopen(out[0], "r");
        if (listening && std::fgets(line, sizeof line, listening)) {
            const std::string text = trimmed(line);  // "listening on http://127.0.0.1:PORT/"
            address_ = text.substr(text.find("http://"));
        }
        if (listening) fclose(listening);
    }
    ~LocalService() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    // Deployment settings that point the game at this service.
    std::string settingsFile(const std::filesystem::path& folder) const {
        const std::filesystem::path file = folder / "settings.json";
        std::ofstream(file) << nlohmann::json{{"leaderboard",
                                               {{"baseUrl", address_ + "lb/"},
                                                {"writeCode", writeCode_},
                                                {"readCode", readCode_},
                                                {"probeUrl", address_}}}}
                                   .dump();
        return file.string();
    }
    bool running() const { return pid_ > 0 && !address_.empty() && !writeCode_.empty(); }

  private:
    static std::string trimmed(const char* line) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    pid_t pid_ = -1;
    std::string address_, writeCode_, readCode_;
};

// Frames and real time in turns, long enough for a request to the local service to come back.
const std::string kLetTheServiceAnswer =
    "frames 2\nsleep 0.1\nframes 2\nsleep 0.1\nframes 2\nsleep 0.1\nstep 2\n";
const std::string kOpenTheBoard =
    "click settingBtnTrans\nstep 0.5\nclick leaderboardBtnTrans\nstep 0.5\n" + kLetTheServiceAnswer;
const std::string kChooseAnnLee =
    "type usernameInputField Ann Lee\nclick ConfirmBtn\n" + kLetTheServiceAnswer;

nlohmann::json answer(const gameprocess::GameRun& run, std::size_t fromEnd) {
    return run.lines.size() > fromEnd ? nlohmann::json::parse(run.lines[run.lines.size() - 1 - fromEnd])
                                      : nlohmann::json();
}

}  // namespace

TEST(LeaderboardPlay, ANameChosenOnTheHomeScreenIsOnTheBoardAndTakenForTheNextGame) {
    const std::filesystem::path folder =
        std::filesystem::path(gameprocess::freshSave("board")).parent_path() / "leaderboard-play";
    std::filesystem::remove_all(folder);  // a board of an earlier run would hold the name already
    std::filesystem::create_directories(folder);
    LocalService service(folder);
    ASSERT_TRUE(service.running());
    const std::string settings = " --settings " + service.settingsFile(folder) + " --script -";

    const gameprocess::GameRun first = gameprocess::runGame(
        "--headless --seed 1 --prefs " + gameprocess::freshSave("board-first") + settings,
        "step 2\n" + kOpenTheBoard + kChooseAnnLee + "click LeaderboardCloseBtn\nstep 2\n" + kOpenTheBoard +
            "get localUsernameTxt\nget localLevelTxt\nprefs\n");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(answer(first, 2)["text"], "1. Ann Lee") << "the player's own line, first of one";
    EXPECT_EQ(answer(first, 1)["text"], "Level: 0") << "the level of a save that has played none";
    EXPECT_EQ(answer(first, 0)["prefs"]["TARNWICK_SAVED_USER_NAME"], "Ann Lee");

    const gameprocess::GameRun second = gameprocess::runGame(
        "--headless --seed 2 --prefs " + gameprocess::freshSave("board-second") + settings,
        "step 2\n" + kOpenTheBoard + kChooseAnnLee + "get errorTxt\nprefs\n");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(answer(second, 1)["text"], "The Username Already Exists !");
    EXPECT_FALSE(answer(second, 0)["prefs"].contains("TARNWICK_SAVED_USER_NAME"));
}
