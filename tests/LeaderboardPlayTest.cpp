// The leaderboard as a player meets it, with the real service on 127.0.0.1: a first game chooses a
// name through the home screen's ranking screen and finds itself on the board; a second game on
// another save is told the name is taken. Headless frames take no real time, so the scripts let real
// time pass (sleep) for the service to answer.
#include "tests/GameProcess.h"
#include "tests/LocalLeaderboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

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
    LocalLeaderboard service(folder);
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
