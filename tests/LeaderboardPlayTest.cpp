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

// The service with a board of its own (one of an earlier run would hold its names already), and
// games on fresh saves of their own that play against it.
class BoardGames {
  public:
    explicit BoardGames(const std::string& name) : folder_(freshFolder(name)), service_(folder_) {}

    const LocalLeaderboard& service() const { return service_; }
    gameprocess::GameRun play(int seed, const std::string& save, const std::string& script) const {
        return gameprocess::runGame("--headless --seed " + std::to_string(seed) + " --prefs " +
                                        gameprocess::freshSave(save) + " --settings " +
                                        service_.settingsFile(folder_) + " --script -",
                                    script);
    }

  private:
    static std::filesystem::path freshFolder(const std::string& name) {
        const std::filesystem::path folder =
            std::filesystem::path(gameprocess::freshSave("board")).parent_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path folder_;
    LocalLeaderboard service_;
};

nlohmann::json answer(const gameprocess::GameRun& run, std::size_t fromEnd) {
    return run.lines.size() > fromEnd ? nlohmann::json::parse(run.lines[run.lines.size() - 1 - fromEnd])
                                      : nlohmann::json();
}

}  // namespace

TEST(LeaderboardPlay, ANameChosenOnTheHomeScreenIsOnTheBoardAndTakenForTheNextGame) {
    const BoardGames games("leaderboard-play");
    ASSERT_TRUE(games.service().running());

    const gameprocess::GameRun first =
        games.play(1, "board-first",
                   "step 2\n" + kOpenTheBoard + kChooseAnnLee + "click LeaderboardCloseBtn\nstep 2\n" +
                       kOpenTheBoard + "get localUsernameTxt\nget localLevelTxt\nprefs\n");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(answer(first, 2)["text"], "1. Ann Lee") << "the player's own line, first of one";
    EXPECT_EQ(answer(first, 1)["text"], "Level: 0") << "the level of a save that has played none";
    EXPECT_EQ(answer(first, 0)["prefs"]["TARNWICK_SAVED_USER_NAME"], "Ann Lee");

    const gameprocess::GameRun second =
        games.play(2, "board-second", "step 2\n" + kOpenTheBoard + kChooseAnnLee + "get errorTxt\nprefs\n");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(answer(second, 1)["text"], "The Username Already Exists !");
    EXPECT_FALSE(answer(second, 0)["prefs"].contains("TARNWICK_SAVED_USER_NAME"));
}

TEST(LeaderboardPlay, NamesAreTypedWithTheirSpacesAndEachRowIsReachedByItsIndex) {
    const BoardGames games("leaderboard-rows");
    ASSERT_TRUE(games.service().running());

    const gameprocess::GameRun leading =
        games.play(1, "rows-leading",
                   "step 2\n" + kOpenTheBoard +
                       "type usernameInputField  Bo\nclick ConfirmBtn\nstep 0.5\nget errorTxt\n");
    ASSERT_EQ(leading.exitCode, 0);
    EXPECT_EQ(answer(leading, 3)["text"], " Bo") << "the space after the one behind the path is typed";
    EXPECT_EQ(answer(leading, 0)["text"], "Please Choose A Different Username !") << "no leading space";

    const gameprocess::GameRun trailing = games.play(
        2, "rows-trailing",
        "http " + games.service().addScoreUrl("Cy", 7) + "\n" + kLetTheServiceAnswer + "step 2\n" +
            kOpenTheBoard + "type usernameInputField Al \nclick ConfirmBtn\n" + kLetTheServiceAnswer +
            "get contentTrans/LeaderboardItem#1/usernameTxt\nget contentTrans/LeaderboardItem#2/usernameTxt\n"
            "get contentTrans/LeaderboardItem/usernameTxt\nprefs\n");
    ASSERT_EQ(trailing.exitCode, 0);
    EXPECT_EQ(answer(trailing, 12)["text"], "Al ");
    EXPECT_EQ(answer(trailing, 3)["text"], "1. Cy");
    EXPECT_EQ(answer(trailing, 2)["text"], "2. Al");
    EXPECT_TRUE(answer(trailing, 1)["error"].get<std::string>().starts_with("ambiguous path"))
        << "two rows are shown";
    EXPECT_EQ(answer(trailing, 0)["prefs"]["TARNWICK_SAVED_USER_NAME"], "Al") << "saved without the space";
}
