// The spinshot executable end to end: flags, the scripted driver's conversation, the bot's attempts
// and the save file it leaves.
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

using gameprocess::freshSave;
using gameprocess::GameRun;
using gameprocess::runGame;
using gameprocess::RunningGame;
using gameprocess::savedIntegers;

// Each entry is a whole command line, so the list mixes flags without their value, values that are
// not numbers or do not fit, and two flags that exclude each other. Exit code 2 is also what the
// save path tests further down expect.
TEST(Executable, BadFlagsAndValuesGetOneLineAndExitCodeTwo) {
    for (const char* flags : {"--bogus", "--seed", "--seed abc", "--frames 0", "--seconds -1",
                              "--frame-time 5", "--window", "--window 800", "--window 0x600", "--window 800x",
                              "--window 20000x600", "--window 8x6", "--headless --fullscreen"}) {
        // EXPECT rather than ASSERT lets the loop go on after a failure, and the streamed flags
        // tell which entry it was.
        EXPECT_EQ(runGame(flags).exitCode, 2) << flags;
    }
    const GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.lines.empty());
}

TEST(Executable, VersionIsOneLineWithTheProjectsVersion) {
    const GameRun version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Comparing the whole vector also fails on an extra line. SPINSHOT_VERSION has to be a string
    // literal, since it is joined to the text before it by literal concatenation.
    EXPECT_EQ(version.lines, std::vector<std::string>{"spinshot " SPINSHOT_VERSION});
}

// Without a window, --window gives the display its size, and the screens keep their 9:16 column whole
// and centred in it: the home screen's play button sits in the middle of any shape.
TEST(Executable, HeadlessWindowSizeIsTheDisplaysAndTheScreensFitInIt) {
    struct Case {
        const char* size;
        int width, height;
    };
    // One shape is wider than 9:16 and one is taller, so the height limits the column in the first
    // and the width in the second.
    for (const Case& c : {Case{"1000x600", 1000, 600}, Case{"700x1600", 700, 1600}}) {
        SCOPED_TRACE(c.size);
        // With "--script -" the commands come from the second argument. Each shape has a save of
        // its own, so the first run leaves nothing for the second.
        const GameRun run = runGame(std::string("--headless --seed 1 --window ") + c.size + " --prefs " +
                                        freshSave(std::string("window-") + c.size) + " --script -",
                                    "step 2\nstate\nget playButtonTrans\n");
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.lines.size(), 3u);
        EXPECT_EQ(nlohmann::json::parse(run.lines[1])["display"], nlohmann::json::array({c.width, c.height}));
        const nlohmann::json play = nlohmann::json::parse(run.lines[2])["screenRect"];
        // The smaller ratio wins, so the whole 720x1280 column fits. For 1000x600 that is
        // min(1.389, 0.469) = 0.469, which makes the 400 unit button 187.5 pixels wide. For
        // 700x1600 it is min(0.972, 1.25) = 0.972, about 389 pixels.
        const float scale = std::min(c.width / 720.0f, c.height / 1280.0f);
        // screenRect holds x, y, width and height, so x plus half the width is the button's
        // centre. One pixel of tolerance leaves room for rounding.
        EXPECT_NEAR(play[0].get<float>() + play[2].get<float>() / 2, c.width / 2.0f, 1.0f) << "centred";
        EXPECT_NEAR(play[2].get<float>(), 400 * scale, 1.0f) << "scaled as the column";
    }
}

TEST(Executable, ScriptAnswersEveryLineAndATapFiresOneBullet) {
    const std::string save = freshSave("script");
    // No frame runs between the two taps, so both fall into the one that "frames 1" plays. The
    // last commands mix an unknown object, an unknown command and a click that must fail. Without
    // --strict the script goes on past them and the run still ends with 0.
    const GameRun run = runGame("--headless --seed 7 --scene Ingame --prefs " + save + " --script -",
                                "frames 10\nstate\ntap 0.75 0.5\ntap 0.25 0.5\nframes 1\nstate\nget "
                                "PlayingViewController/topBarTrans/currentLevelTxt\n"
                                "get NoSuchThing\nfly away\nclick ClaimBtn\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 11u);
    const auto before = nlohmann::json::parse(run.lines[1]);
    const auto after = nlohmann::json::parse(run.lines[5]);
    EXPECT_EQ(before["ingameState"], "Ingame_Playing");
    EXPECT_EQ(after["bullets"].get<int>(), before["bullets"].get<int>() - 1)
        << "two taps in one frame fire one bullet";
    EXPECT_EQ(nlohmann::json::parse(run.lines[6])["text"], "LEVEL: 1");
    for (int failing : {7, 8, 9})
        EXPECT_FALSE(nlohmann::json::parse(run.lines[failing])["ok"].get<bool>()) << run.lines[failing];
    // The script sets no preference, so on this fresh save the 1 was written by the game itself
    // when the level started.
    EXPECT_EQ(nlohmann::json::parse(run.lines[10])["prefs"]["TARNWICK_SAVED_LEVEL"], 1);
}

TEST(Executable, ScriptReportsTheAimAndScreenRectanglesAndWritesPreferences) {
    // The 90 frames give the top bar time to slide in before its label is measured. The user name
    // has a space in it, to show that everything after the key is taken as the value.
    const GameRun run =
        runGame("--headless --seed 3 --scene Ingame --prefs " + freshSave("aim") + " --script -",
                "frames 90\naim\nsetpref TARNWICK_SAVED_LEVEL 7\n"
                "setpref TARNWICK_SAVED_USER_NAME ada lovelace\nsetpref lonely\n"
                "get PlayingViewController/topBarTrans/currentLevelTxt\nstate\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 8u);
    const auto aim = nlohmann::json::parse(run.lines[1]);
    EXPECT_TRUE(aim["onTarget"].is_boolean()) << run.lines[1];
    EXPECT_TRUE(aim["side"] == "left" || aim["side"] == "right") << run.lines[1];
    EXPECT_TRUE(nlohmann::json::parse(run.lines[2])["ok"].get<bool>());
    EXPECT_TRUE(nlohmann::json::parse(run.lines[3])["ok"].get<bool>());
    EXPECT_FALSE(nlohmann::json::parse(run.lines[4])["ok"].get<bool>()) << "a key without a value";
    const auto label = nlohmann::json::parse(run.lines[5]);
    const auto state = nlohmann::json::parse(run.lines[6]);
    EXPECT_EQ(state["paused"], false);
    // The bounds come from the game's own state answer, so the check does not depend on the
    // default display size.
    const int width = state["display"][0].get<int>();
    const int height = state["display"][1].get<int>();
    ASSERT_EQ(label["screenRect"].size(), 4u) << run.lines[5];
    const float x = label["screenRect"][0].get<float>();
    const float y = label["screenRect"][1].get<float>();
    EXPECT_GT(label["screenRect"][2].get<float>(), 0.0f);
    // Only the label's corner is checked against the display, not its far edges.
    EXPECT_TRUE(x >= 0.0f && x < width && y >= 0.0f && y < height) << "the top bar has slid in";
    const auto prefs = nlohmann::json::parse(run.lines[7])["prefs"];
    EXPECT_EQ(prefs["TARNWICK_SAVED_LEVEL"], 7);
    EXPECT_EQ(prefs["TARNWICK_SAVED_USER_NAME"], "ada lovelace");
}

TEST(Executable, ScriptFetchesThroughTheGamesHttpClient) {
    std::string script = "http\nhttp http://127.0.0.1:1/board/secret-code/pipe\n";  // nothing listens there
    // The whole script is handed over before the game starts, so it cannot wait for a result. It
    // asks 40 times instead, 20 frames apart, which gives the request up to 800 frames to finish,
    // and only the last answer is judged.
    for (int i = 0; i < 40; ++i) script += "frames 20\nhttp\n";
    const GameRun run = runGame("--headless --seed 1 --prefs " + freshSave("http") + " --script -", script);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(nlohmann::json::parse(run.lines[0])["ok"].get<bool>()) << "no request to report yet";
    // This "ok" only says that the request was started. How it ended shows in the later "http"
    // answers.
    EXPECT_TRUE(nlohmann::json::parse(run.lines[1])["ok"].get<bool>());
    const auto last = nlohmann::json::parse(run.lines.back());
    ASSERT_TRUE(last["done"].get<bool>()) << run.lines.back();
    EXPECT_EQ(last["kind"], "network-error");
    // The connection is refused before any HTTP response exists, so there is no status code to
    // report.
    EXPECT_EQ(last["status"], 0);
    EXPECT_EQ(last["error"].get<std::string>().find("secret-code"), std::string::npos)
        << "no path in the error";
}

TEST(Executable, TheResultScreensGunsButtonLeadsThroughLoadingToTheGunScreen) {
    std::string script = "load Ingame\nstep 1.5\n";
    // Each shot gets two frames, so no two taps share a frame and count as one. The taps come at a
    // fixed rhythm and pay no heed to the aim.
    for (int i = 0; i < 40; ++i) script += "tap 0.5 0.5\nframes 2\n";  // a lost level
    // The pauses sit on either side of the 0.3 s delay after the guns button. At 0.28 s the old
    // scene must still be there, at 0.33 s "Loading" has taken over, and one second later the gun
    // screen is up.
    script +=
        "step 2\nclick closeReviveViewBtnTrans\nstep 3\nclick EndGameViewController/characterBtnTrans\nstep "
        "0.28\nstate\n"
        "step 0.05\nstate\nstep 1\nstate\nget CharacterViewController/characterNameTxt\n"
        "click Content/Blaster\nframes 1\nget CharacterViewController/characterNameTxt\n"
        "get Content/Blaster/blackPanelTrans\nclick CharacterViewController/unlockBtn\n"
        "click CharacterViewController/selectBtn\nclick backBtn\n";
    const GameRun run =
        runGame("--headless --scene Ingame --seed 3 --prefs " + freshSave("guns") + " --script -", script);
    ASSERT_EQ(run.exitCode, 0);
    // The answers are looked up by their distance from the end. With too few lines the unsigned
    // subtraction below would wrap round to a huge index, so this has to stop the test first.
    ASSERT_GE(run.lines.size(), 17u);
    // Counts from 1 for the last answer, the one to "click backBtn". Counting from the end keeps
    // the 80 answers of the tap loop out of the indices, but a command added to the script's tail
    // shifts every number above it.
    const auto answer = [&run](std::size_t fromEnd) {
        return nlohmann::json::parse(run.lines[run.lines.size() - fromEnd]);
    };
    EXPECT_EQ(answer(13)["scene"], "Ingame") << "nothing happens for 0.3 s";
    EXPECT_EQ(answer(11)["scene"], "Loading");
    EXPECT_EQ(answer(9)["scene"], "Character");
    EXPECT_EQ(answer(8)["text"], "Peashooter") << "the selected gun is previewed first";
    EXPECT_EQ(answer(5)["text"], "Blaster");
    const auto veil = answer(4);
    EXPECT_TRUE(veil["activeInHierarchy"].get<bool>());
    EXPECT_GT(veil["siblingIndex"].get<int>(), 0) << "over the locked gun's item";
    EXPECT_NE(answer(3)["error"].get<std::string>().find("inactive"), std::string::npos)
        << "no coins: no unlock button to press";
    EXPECT_FALSE(answer(2)["ok"].get<bool>()) << "a locked gun cannot be selected";
    EXPECT_TRUE(answer(1)["ok"].get<bool>());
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
    // A fresh save starts at level 1. A lost level is tried again, so this moves on only with a
    // win and ends as 1 plus the number of wins.
    int expectedLevel = 1;
    for (const std::string& line : run.lines) {
        const auto attempt = nlohmann::json::parse(line);
        EXPECT_EQ(attempt["event"], "attempt") << line;
        EXPECT_FALSE(attempt.contains("ok")) << "a report is no answer: " << line;
        EXPECT_EQ(attempt["level"].get<int>(), expectedLevel) << line;
        // Daily rewards count whether the attempt was won or lost, and purchases are taken off
        // again. What is left at the end must equal the saved total exactly.
        claimed += attempt["dailyRewards"].get<int>();
        for (const auto& purchase : attempt["bought"]) claimed -= purchase["price"].get<int>();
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
    EXPECT_EQ(nlohmann::json::parse(run.lines.front())["dailyRewards"], 20)
        << "the first visit home claims the first day's reward";
    // The file is read once the game has exited, so this compares what was stored on disk with
    // what the reports add up to.
    const auto saved = savedIntegers(save);
    EXPECT_EQ(saved.at("TARNWICK_SAVED_LEVEL"), expectedLevel);
    EXPECT_EQ(saved.at("TOTALCOINS"), claimed);
}

// The level and the coins that the attempts printed so far have reached, from a fresh save.
struct Printed {
    int level = 1;
    int coins = 0;
    // Takes one attempt line of the bot. A win with 30 coins, a loss and a win with 20 leave level
    // 3 and 50 coins, since a loss changes neither.
    void add(const std::string& line) {
        const auto attempt = nlohmann::json::parse(line);
        if (attempt["result"] != "won") return;
        ++level;
        coins += attempt["coins"].get<int>();
    }
};

TEST(Executable, SigtermAndSigintCommitTheSaveAndEndTheRun) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const std::string save = freshSave("signal-bot");
        // The number of levels is far beyond what the run can play, so it is the signal that ends
        // it and not the last level.
        RunningGame game("--headless --seed 3 --prefs " + save + " --autoplay --levels 100000");
        Printed printed;
        for (int i = 0; i < 3; ++i) {
            const auto line = game.nextLine();
            ASSERT_TRUE(line);
            printed.add(*line);
        }
        game.signal(signal);
        // The shell's convention for a process ended by a signal: 143 for SIGTERM (15) and 130 for
        // SIGINT (2).
        EXPECT_EQ(game.wait(), 128 + signal);
        auto saved = savedIntegers(save);
        // The bot goes on playing between the third line read here and the arrival of the signal,
        // so the save may be ahead of what was printed but must not be behind it.
        EXPECT_GE(saved["TARNWICK_SAVED_LEVEL"], printed.level);
        // The signal may land while a won level's coins still stand under the pending key, so both
        // keys are added up.
        EXPECT_GE(saved["TOTALCOINS"] + saved["TOTALCOINS_PENDING"], printed.coins);
    }
    // A script waiting for its next line: the level's first writes are younger than the commit schedule.
    const std::string save = freshSave("signal-script");
    RunningGame game("--headless --scene Ingame --seed 3 --prefs " + save + " --script -");
    game.write("frames 3\n");
    // Waiting for the answer makes sure the three frames have run and the game is back to waiting
    // for input when the signal comes.
    ASSERT_TRUE(game.nextLine());
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 128 + SIGTERM);
    EXPECT_EQ(savedIntegers(save)["TARNWICK_SAVED_LEVEL"], 1);
}

TEST(Executable, ASecondGameOnTheSameSaveExitsWithOneLineAndTheFirstGoesOn) {
    const std::string save = freshSave("two-games");
    RunningGame first("--headless --scene Ingame --seed 1 --prefs " + save + " --script -");
    first.write("frames 1\n");
    // The answer proves that the first game is up and has its save open. Without this wait the
    // second game could get to the file first.
    ASSERT_TRUE(first.nextLine());
    // The second game comes by the same path, by a symbolic link or by a hard link.
    const std::string symbolic = freshSave("two-games-symbolic");
    const std::string hard = freshSave("two-games-hard");
    std::filesystem::create_symlink(save, symbolic);
    // A hard link can only be made to a file that exists, so this has to come after the first game
    // has created the save. It has no path back to the original name, so the second game can only
    // recognise it by the file itself.
    std::filesystem::create_hard_link(save, hard);
    for (const std::string& path : {save, symbolic, hard}) {
        SCOPED_TRACE(path);
        RunningGame second("--headless --seed 1 --prefs " + path + " --autoplay --levels 3");
        // A save in use gives exit code 1, unlike the 2 for a path that cannot be used at all.
        EXPECT_EQ(second.wait(), 1);
        const std::vector<std::string> error = second.errorLines();
        ASSERT_EQ(error.size(), 1u);
        EXPECT_NE(error[0].find("in use by another running game"), std::string::npos) << error[0];
        EXPECT_FALSE(second.nextLine(1.0)) << "the second game played";
    }
    first.write("frames 40\nstate\nquit\n");
    // This takes the answer to "frames 40", so that the next line read is the state.
    ASSERT_TRUE(first.nextLine());
    const auto state = first.nextLine();
    ASSERT_TRUE(state);
    EXPECT_EQ(nlohmann::json::parse(*state)["ingameState"], "Ingame_Playing");
    EXPECT_EQ(first.wait(), 0);
}

TEST(Executable, AFolderGivenAsTheSaveIsRefusedAndLeftAlone) {
    const std::filesystem::path folder = freshSave("folder");
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(folder / "inside") << "kept";
    RunningGame game("--headless --seed 1 --prefs " + folder.string() + " --frames 5");
    EXPECT_EQ(game.wait(), 2);
    EXPECT_EQ(game.errorLines().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
    // The folder must not have been moved aside under this name, as if it were a damaged save.
    EXPECT_FALSE(std::filesystem::exists(folder.string() + ".damaged-1"));
    std::filesystem::remove_all(folder);
}

// Save paths the system cannot look at: each makes the save's path and tells the command that runs the
// game (empty: as this user). A folder the user may not enter stops no one who runs as root, so that
// case runs the game as "nobody" when the suite runs as root.
struct UnusablePath {
    // Also becomes the last part of the test's name, so it must be unique and may hold only
    // letters, digits and underscores.
    const char* name;
    // Gets an existing, empty folder, sets up the obstacle in it and returns the path to pass to
    // --prefs.
    std::function<std::string(const std::filesystem::path& folder)> make;
    bool asAnotherUser = false;
    // GoogleTest finds this through the argument's type and prints the name. Without it a failure
    // would show the struct as raw bytes.
    friend void PrintTo(const UnusablePath& path, std::ostream* out) { *out << path.name; }
};

const UnusablePath kUnusablePaths[] = {
    {"SymbolicLinkLoop",
     [](const std::filesystem::path& folder) {
         // The relative target is resolved from the link's own folder, so the link points at
         // itself and following it does not end.
         std::filesystem::create_symlink("loop.db", folder / "loop.db");
         return (folder / "loop.db").string();
     }},
    {"NameOver255Bytes",
     [](const std::filesystem::path& folder) { return (folder / std::string(300, 's')).string(); }},
    {"ParentIsAFile",
     [](const std::filesystem::path& folder) {
         // The save's path runs through a regular file as if it were a folder, so looking it up
         // fails before the last part is reached.
         std::ofstream(folder / "file") << "x";
         return (folder / "file" / "save.db").string();
     }},
    {"FolderNotToBeEntered",
     [](const std::filesystem::path& folder) {
         std::filesystem::create_directories(folder / "closed");
         // Without the right to search the folder, even asking whether save.db exists in it fails.
         std::filesystem::permissions(folder / "closed", std::filesystem::perms::none);
         return (folder / "closed" / "save.db").string();
     },
     true},
};

class UnusableSavePathTest : public ::testing::TestWithParam<UnusablePath> {};

TEST_P(UnusableSavePathTest, IsRefusedWithOneLineAndExitCode2) {
    const std::filesystem::path folder = freshSave(std::string("unusable-") + GetParam().name);
    // A failed ASSERT returns before the clean-up at the end, so an earlier run may have left its
    // entries here, and create_symlink throws when the link already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);  // "nobody" may enter it
    std::string launcher;
    // Permission bits do not hold root back, so as root the game needs another user to meet the
    // closed folder. For an ordinary user the launcher stays empty and the folder stops the game
    // as it is.
    if (GetParam().asAnotherUser && geteuid() == 0) {
        if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root, and no setpriv to be nobody";
        launcher = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    // Called only after the possible skip above, so a skipped test leaves no closed folder behind.
    const std::string save = GetParam().make(folder);
    RunningGame game("--headless --seed 1 --prefs " + save + " --frames 5", launcher);
    EXPECT_EQ(game.wait(), 2);
    const std::vector<std::string> error = game.errorLines();
    ASSERT_EQ(error.size(), 1u);
    // The message must repeat the path in full, even the one with a name of 300 characters.
    EXPECT_NE(error[0].find(save), std::string::npos) << error[0];
    EXPECT_NE(error[0].find("cannot be looked at"), std::string::npos) << error[0];
    // In the other cases there is no folder "closed", and the overload without an error code would
    // throw. Where it exists, its rights must come back before remove_all, which could not look
    // into it otherwise.
    std::error_code reopened;  // only the closed folder's case has one
    std::filesystem::permissions(folder / "closed", std::filesystem::perms::all, reopened);
    std::filesystem::remove_all(folder);
}

// The last argument names each case after its entry, such as "SymbolicLinkLoop", in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Executable, UnusableSavePathTest, ::testing::ValuesIn(kUnusablePaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Executable, DriverAnswersReplaceBytesThatAreNotUtf8AndSaySo) {
    const std::string save = freshSave("utf8");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    // The cast turns the bytes 41 ff 42 into a TEXT value as they are. The byte ff cannot occur in
    // UTF-8, so the game meets a stored name that it cannot print unchanged.
    sqlite3_exec(db,
                 "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                 "INSERT INTO preferences VALUES('TARNWICK_SAVED_USER_NAME', CAST(x'41ff42' AS TEXT))",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The first two commands carry bad bytes themselves: ff and fe, and then c3, which opens a
    // two-byte character that the line's end cuts off. Their error answers must not pass those
    // bytes on.
    const GameRun run = runGame("--headless --seed 1 --prefs " + save + " --script -",
                                "get \xff\xfe\nfly \xc3\nprefs\nstate\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    for (int i : {0, 1, 2}) {
        // The parser throws on malformed UTF-8, so getting past this line already shows that the
        // answer is well formed.
        const auto answer = nlohmann::json::parse(run.lines[i]);  // valid UTF-8 JSON
        EXPECT_TRUE(answer.contains("replaced")) << run.lines[i];
    }
    // The byte ff has become U+FFFD, which is EF BF BD in UTF-8. The literal is split because a
    // hex escape takes all the hex digits that follow, and "\xBDB" would be read as one escape.
    EXPECT_EQ(nlohmann::json::parse(run.lines[2])["prefs"]["TARNWICK_SAVED_USER_NAME"],
              "A\xEF\xBF\xBD"
              "B");
    // The state holds none of the bad text, so the note must be absent here and not merely false.
    EXPECT_FALSE(nlohmann::json::parse(run.lines[3]).contains("replaced"));
}

TEST(Executable, TheDriverRefusesToLoadTheSceneBetweenScenes) {
    // The 30 frames after the refusal would give a scene change time to show, so the last state
    // proves that none was under way.
    const GameRun run =
        runGame("--headless --scene Ingame --seed 1 --prefs " + freshSave("transit") + " --script -",
                "load Loading\nframes 30\nstate\n");
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_FALSE(nlohmann::json::parse(run.lines[0])["ok"].get<bool>());
    EXPECT_EQ(nlohmann::json::parse(run.lines[2])["scene"], "Ingame");
}
