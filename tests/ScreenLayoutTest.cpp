// Every screen and sub-view laid out at the phone's shape and at the shapes around it (a tablet's 3:4,
// a tall phone's 9:19.5, a wide window's 16:9), checked by the driver's layout command as a player
// meets them: nothing outside the screen, under the banner or covered where it should be pressed, no
// label overflowing its box or touching its neighbour. The ranking is long, from the real service on
// 127.0.0.1, so that its rows run past the list.
#include "tests/GameProcess.h"
#include "tests/LocalLeaderboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr int kRankedPlayers = 30;  // three times the rows the list shows

// 9:16, 3:4, 9:19.5 and 16:9, and a small tall phone, whose few pixels a line of text fills the most.
constexpr const char* kShapes[] = {"720x1280", "768x1024", "720x1560", "1280x720", "400x866"};

// One stop of the tour: the commands that lead there from the previous stop, and an element that
// shows only there.
struct Stop {
    const char* name;
    std::string commands;
    const char* landmark;
};

const std::string kLetTheServiceAnswer =
    "frames 2\nsleep 0.1\nframes 2\nsleep 0.1\nframes 2\nsleep 0.1\nstep 2\n";

std::string tapsUntilTheBulletsAreGone() {
    std::string taps;
    for (int i = 0; i < 80; ++i) taps += "tap 0.7 0.5\nframes 6\n";
    return taps;
}

const std::vector<Stop>& tour() {
    static const std::vector<Stop> stops = {
        {"home", "step 2\n", "playButtonTrans"},
        {"settings", "click settingBtnTrans\nstep 1\n", "rateAppBtnTrans"},
        {"calendar over the open settings", "click rewardBtnTrans\nstep 2\n", "claimBtn"},
        {"environments",
         "click CloseBtn\nstep 1.5\nclick settingBtnTrans\nstep 1\nclick playButtonTrans\nstep 1.5\n",
         "scrollViewTrans"},
        {"calendar", "click CloseEnvironmentViewBtn\nstep 1.5\nclick rewardBtnTrans\nstep 1.5\n", "claimBtn"},
        {"calendar after a claim", "click claimBtn\nstep 1.5\n", "Day1/claimedPanel"},
        {"ranking",
         "click CloseBtn\nstep 1.5\nclick settingBtnTrans\nstep 0.8\nclick leaderboardBtnTrans\nstep 1.5\n" +
             kLetTheServiceAnswer,
         "localUsernameTxt"},
        {"gun screen",
         "click LeaderboardCloseBtn\nstep 1.5\nclick HomeViewController/characterBtnTrans\nstep 2.5\n",
         "characterItemScroll"},
        {"loading",
         "click backBtn\nstep 2.5\nclick playButtonTrans\nstep 1.5\nclick "
         "EnvironmentItem-FOREST/SelectBtn\nstep 0.2\nframes 2\n",
         "loadingTxt"},
        {"playing", "step 3\n", "PlayingViewController/topBarTrans"},
        {"pause", "key escape\nframes 2\n", "PausePanel"},
        {"revive", "key escape\nframes 2\n" + tapsUntilTheBulletsAreGone() + "step 2\n", "reviveBtnTrans"},
        {"result of a lost level", "click closeReviveViewBtnTrans\nstep 3\n", "playBtnTrans"},

    };
    return stops;
}

// Deployment settings as shipped (the simulated adverts, their banner among them), pointed at `board`.
std::string settingsFor(const LocalLeaderboard& board, const std::filesystem::path& folder) {
    json settings = json::parse(std::ifstream(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "settings.json"));
    settings["leaderboard"] = board.leaderboardSettings();
    const std::filesystem::path file = folder / "settings.json";
    std::ofstream(file) << settings.dump();
    return file.string();
}

// A board of kRankedPlayers players, their names and levels posted through the game's own client;
// answers how many posts the service took.
int fillTheBoard(const LocalLeaderboard& board) {
    std::string posts;
    for (int i = 1; i <= kRankedPlayers; ++i) {
        const std::string name = std::string("Player%20") + static_cast<char>('A' + i / 26) +
                                 static_cast<char>('a' + i % 26);  // letters only, as names must be
        posts += "http " + board.addScoreUrl(name, 100 - i) + "\nframes 2\nsleep 0.05\nframes 2\nhttp\n";
    }
    const gameprocess::GameRun run = gameprocess::runGame(
        "--headless --prefs " + gameprocess::freshSave("layout-posts") + " --script -", posts);
    int taken = 0;
    for (const std::string& line : run.lines)
        taken += json::parse(line).value("kind", "") == "success" ? 1 : 0;
    return taken;
}

}  // namespace

TEST(ScreenLayout, EveryScreenFitsAtEveryShape) {
    const std::filesystem::path folder =
        std::filesystem::path(gameprocess::freshSave("layout")).parent_path() / "screen-layout";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const LocalLeaderboard board(folder);
    ASSERT_TRUE(board.running());
    ASSERT_EQ(fillTheBoard(board), kRankedPlayers);
    const std::string settings = settingsFor(board, folder);
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        std::string script =
            "setpref TOTALCOINS 250\nsetpref TARNWICK_SAVED_LEVEL 30\nsetpref TARNWICK_SAVED_USER_NAME "
            "Player Ab\n";
        for (const Stop& stop : tour()) script += stop.commands + "get " + stop.landmark + "\nlayout\n";
        const gameprocess::GameRun run =
            gameprocess::runGame(std::string("--headless --seed 1 --window ") + shape + " --prefs " +
                                     gameprocess::freshSave(std::string("layout-") + shape) + " --settings " +
                                     settings + " --script -",
                                 script);
        ASSERT_EQ(run.exitCode, 0);
        std::size_t stop = 0;
        for (std::size_t i = 0; i < run.lines.size() && stop < tour().size(); ++i) {
            const json answer = json::parse(run.lines[i]);
            if (answer.contains("event")) continue;  // the bot's report of its level
            ASSERT_TRUE(answer.value("ok", false)) << tour()[stop].name << ": " << run.lines[i];
            if (answer.contains("activeInHierarchy")) {
                const std::string name = tour()[stop].name;
                EXPECT_TRUE(answer["activeInHierarchy"].get<bool>()) << "the tour did not reach " << name;
                if (name == "ranking") {
                    EXPECT_EQ(answer["text"], "1. Player Ab")
                        << "the player's own line, atop the long ranking";
                }
            } else if (answer.contains("problems")) {
                EXPECT_EQ(answer["problems"], json::array()) << tour()[stop].name;
                ++stop;
            }
        }
        EXPECT_EQ(stop, tour().size()) << "every stop was checked";
    }
}

// The result of a won level shows its collected coins until they are claimed: the bot plays the first
// level and is stopped as soon as they are in full view.
TEST(ScreenLayout, TheResultOfAWonLevelFitsAtEveryShape) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        gameprocess::RunningGame game(std::string("--headless --seed 1 --scene Ingame --window ") + shape +
                                      " --prefs " + gameprocess::freshSave(std::string("won-") + shape) +
                                      " --script -");
        const auto ask = [&game](const std::string& command) {
            game.write(command + "\n");
            for (std::optional<std::string> line = game.nextLine(); line; line = game.nextLine()) {
                const json answer = json::parse(*line);
                if (!answer.contains("event")) return answer;
            }
            return json();
        };
        ask("bot on");
        bool shown = false;
        for (int i = 0; i < 400 && !shown; ++i) {  // 40 s at most
            ask("step 0.1");
            const json bar = ask("get midBarCanvasGroup");
            shown = bar.value("activeInHierarchy", false) && bar.value("alpha", 0.0) == 1.0;
        }
        ask("bot off");
        ASSERT_TRUE(shown) << "the level was not won";
        ask("step 1");  // the buttons below finish rising
        EXPECT_EQ(ask("layout")["problems"], json::array());
        ask("quit");
        EXPECT_EQ(game.wait(), 0);
    }
}

// The ranking screen's other two panels: the name panel of a player with no name yet, also with the
// message of a refused name, and the panel of a game that finds no connection (its probe goes to a port
// where nothing listens).
TEST(ScreenLayout, TheRankingsNameAndOfflinePanelsFitAtEveryShape) {
    const std::filesystem::path folder =
        std::filesystem::path(gameprocess::freshSave("panels")).parent_path() / "screen-layout-panels";
    std::filesystem::create_directories(folder);
    const LocalLeaderboard board(folder);
    ASSERT_TRUE(board.running());
    const std::string online = settingsFor(board, folder);
    json unreachable = json::parse(std::ifstream(online));
    unreachable["leaderboard"]["probeUrl"] = "http://127.0.0.1:9/";
    const std::string offline = (folder / "offline.json").string();
    std::ofstream(offline) << unreachable.dump();

    const std::string openTheBoard =
        "step 2\nclick settingBtnTrans\nstep 0.8\nclick leaderboardBtnTrans\nstep 1.5\n" +
        kLetTheServiceAnswer;
    struct Panel {
        const char* name;  // of the case, and of its save (a file name)
        const char* landmark;
        const std::string& settings;
        std::string then;  // what the player does on the panel before it is checked
    };
    const Panel panels[] = {
        {"namePanel", "setUsernameView", online, ""},
        {"nameRefused", "errorTxt", online, "type usernameInputField S\nclick ConfirmBtn\nframes 2\n"},
        {"offline", "noInternetConectionView", offline, ""},
    };
    for (const Panel& panel : panels) {
        for (const char* shape : kShapes) {
            SCOPED_TRACE(std::string(panel.name) + " " + shape);
            const gameprocess::GameRun run =
                gameprocess::runGame(std::string("--headless --seed 1 --window ") + shape + " --prefs " +
                                         gameprocess::freshSave(std::string(panel.name) + shape) +
                                         " --settings " + panel.settings + " --script -",
                                     openTheBoard + panel.then + "get " + panel.landmark + "\nlayout\n");
            ASSERT_EQ(run.exitCode, 0);
            ASSERT_GE(run.lines.size(), 2u);
            EXPECT_TRUE(json::parse(run.lines[run.lines.size() - 2]).value("activeInHierarchy", false));
            EXPECT_EQ(json::parse(run.lines.back())["problems"], json::array());
        }
    }
}
