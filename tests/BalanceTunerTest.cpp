// The balance tuner (tools/tune): simulated players in the real game, the level table's difficulty
// scale, the proposal and its loaders, the target curve, the statistics; and the fit itself: a table
// with a spiked level comes back within the curve's tolerance.
#include "app/PlayerSkill.h"
#include "tools/tune/Economy.h"
#include "tools/tune/Fitter.h"
#include "tools/tune/LevelTable.h"
#include "tools/tune/Options.h"
#include "tools/tune/Session.h"
#include "tools/tune/TargetCurve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;
using tune::Json;

// Checks the tuner from its parts up to a whole session, mostly against the level table, settings
// and skills that ship with the game. Entries are taken from the table by level, made harder or
// easier, played by simulated players and put back together as a proposed table, which the game's
// own loaders must accept. Attempts are drawn from a seed, so tests can compare runs exactly, and
// the fit is judged with a different seed from the one it was made with. Files written by the
// tests go to the temporary directory.
constexpr int kEveryLevel = std::numeric_limits<std::int32_t>::max();

// Reads the bytes unchanged, so two results can be compared to tell whether a file was touched. A
// file that cannot be opened gives an empty string.
std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Json shippedTable() {
    std::string error;
    return tune::readJsonFile(fs::path(SPINSHOT_ASSETS_DIR) / "data" / "levels.json", error);
}

std::vector<PlayerSkill> shippedSkills() {
    std::string error;
    const Json root = tune::readJsonFile(fs::path(SPINSHOT_TOOLS_DIR) / "skills.json", error);
    return readPlayerSkills(root, "skills.json").skills;
}

// Reads the files again on each call and returns a separate copy, so a test can change its setup,
// such as the seed, without affecting another.
tune::RunSetup setup() {
    return {SPINSHOT_ASSETS_DIR, textOf(fs::path(SPINSHOT_ASSETS_DIR) / "settings.json"), shippedSkills(), 5};
}

// Looks the skill up by name, so tests do not depend on the order in skills.json. An unknown name
// gives the size of the list, which is not a valid index.
std::size_t skillIndex(const std::string& name) {
    const std::vector<PlayerSkill> skills = shippedSkills();
    for (std::size_t i = 0; i < skills.size(); ++i) {
        if (skills[i].name == name) return i;
    }
    return skills.size();
}

// The base is taken by value, so the caller's entry keeps its own range. maxLevel is exclusive: 1
// to 2 covers level 1 alone, and the next entry starts at 2.
Json entry(int minLevel, int maxLevel, Json base) {
    base["minLevel"] = minLevel;
    base["maxLevel"] = maxLevel;
    return base;
}

// The process id keeps test runs going on side by side out of each other's files. The temporary
// stream closes at the end of its statement, so the text is on disk before the path is returned.
// The caller removes the file.
fs::path scratchFile(const std::string& name, const std::string& text) {
    const fs::path file =
        fs::temp_directory_path() / ("spinshot-tune-test-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(file) << text;
    return file;
}

}  // namespace

TEST(BalanceTuner, ASpikedLevelIsFittedBackWithinTheCurveAndTheGameLoadsTheProposal) {
    const Json table = shippedTable();
    const Json calm = tune::entryFor(table, 1);
    Json spike = tune::withDifficulty(calm, 3.0, {});  // rings four times as fast, six extra bullets fewer
    const Json spiked = Json::array({entry(1, 2, calm), entry(2, 3, spike), entry(3, kEveryLevel, calm)});
    std::string error;
    // Makes sure the spiked table is valid to begin with, so a refusal of the proposal later can
    // be blamed on the fit.
    ASSERT_TRUE(tune::gameAccepts(spiked.dump(), SPINSHOT_ASSETS_DIR, error)) << error;
    const tune::RingCapacity capacity = tune::ringCapacity(SPINSHOT_ASSETS_DIR, error);
    tune::TargetCurve curve;
    // Both points have the same height, so the target is 0.9 at all three levels, and with the
    // tolerance a win rate down to 0.75 passes.
    curve.points = {{1, 0.9}, {3, 0.9}};  // the calm levels play near it, so only the spike needs a fit
    curve.tolerance = 0.15;

    tune::Measuring run;
    run.setup = setup();
    run.workers = 4;
    run.attempts = 40;
    const std::size_t skill = skillIndex("casual");
    std::map<int, Json> entries;
    for (int level = 1; level <= 3; ++level) entries[level] = tune::entryFor(spiked, level);
    const auto before = tune::measure(run, {skill}, entries, "before").at(skill);
    // Figures are listed from level 1, so index 1 is level 2. Its win rate has to be under 0.75,
    // that is fewer than 30 wins in 40 attempts, or the fit would have nothing to do.
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_LT(before[1].winRate, curve.at(2) - curve.tolerance) << "the spike is not a spike";

    const auto fits = tune::fitToCurve(run, skill, entries, before, curve, capacity, 5);
    std::map<int, Json> tuned;
    std::map<int, Json> proposed;
    for (const auto& [level, fit] : fits) {
        proposed[level] = fit.entry;
        // An empty description means the fit left the entry alone. Only changed levels go into the
        // proposal, while all three are kept in proposed for measuring again.
        if (!tune::describeChange(entries[level], fit.entry).empty()) tuned[level] = fit.entry;
    }
    EXPECT_TRUE(tuned.count(2)) << "the spiked level was left as it was";
    const Json proposal = tune::proposedTable(spiked, tuned);
    EXPECT_TRUE(tune::gameAccepts(proposal.dump(1), SPINSHOT_ASSETS_DIR, error)) << error;

    run.setup.seed = 6;  // measured afresh, with other draws than the fit's
    // Measures the calm levels as well, so a fit that spoiled them would be caught.
    const auto after = tune::measure(run, {skill}, proposed, "after").at(skill);
    for (const tune::LevelFigures& level : after) {
        EXPECT_NEAR(level.winRate, curve.at(level.level), curve.tolerance) << "level " << level.level;
    }
}

// The last two job numbers are the first attempt and how many to play, so 0 to 5 in one job must
// equal 0 and 1 plus 2 to 5. This holds only if an attempt's draws depend on its own number and
// not on its place in a job.
TEST(BalanceTuner, AnAttemptPlaysTheSameWhicheverJobItIsPlayedIn) {
    const std::string calm = tune::entryFor(shippedTable(), 6).dump();
    const tune::RunSetup run = setup();
    const tune::Tally whole = tune::playJob({skillIndex("beginner"), 6, calm, 0, 6}, run);
    tune::Tally split = tune::playJob({skillIndex("beginner"), 6, calm, 0, 2}, run);
    split.add(tune::playJob({skillIndex("beginner"), 6, calm, 2, 4}, run));
    ASSERT_TRUE(whole.error.empty()) << whole.error;
    EXPECT_EQ(whole.attempts, 6);
    EXPECT_EQ(split.wins, whole.wins);
    // The sums are added up in a different grouping, so they are compared with room for the last
    // bits of rounding, unlike the win counts.
    EXPECT_DOUBLE_EQ(split.seconds, whole.seconds);
    EXPECT_DOUBLE_EQ(split.taps, whole.taps);
    EXPECT_DOUBLE_EQ(split.coinsOnWins, whole.coinsOnWins);
}

// Plays the same attempts with one worker and with three. Any state shared between attempts, or
// results depending on which worker finishes first, would make the figures differ.
TEST(BalanceTuner, TheFiguresDoNotDependOnTheNumberOfWorkers) {
    std::map<int, Json> entries;
    for (int level : {3, 6}) entries[level] = tune::entryFor(shippedTable(), level);
    std::vector<std::vector<tune::LevelFigures>> runs;
    for (const int workers : {1, 3}) {
        tune::Measuring run;
        run.setup = setup();
        run.workers = workers;
        run.attempts = 30;
        runs.push_back(
            tune::measure(run, {skillIndex("casual")}, entries, "workers").at(skillIndex("casual")));
        ASSERT_TRUE(run.error.empty()) << run.error;
    }
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].attempts, 30);
        EXPECT_DOUBLE_EQ(runs[0][i].winRate, runs[1][i].winRate);
        EXPECT_DOUBLE_EQ(runs[0][i].secondsPerAttempt, runs[1][i].secondsPerAttempt);
        EXPECT_DOUBLE_EQ(runs[0][i].bulletsLeftOnWin, runs[1][i].bulletsLeftOnWin);
    }
}

TEST(BalanceTuner, BetterPlayersWinMoreOften) {
    const std::string level = tune::entryFor(shippedTable(), 15).dump();
    const tune::RunSetup run = setup();
    const tune::Tally beginner = tune::playJob({skillIndex("beginner"), 15, level, 0, 30}, run);
    const tune::Tally practised = tune::playJob({skillIndex("practised"), 15, level, 0, 30}, run);
    // The practised player must win at least 11 more of the 30 attempts, a margin wide enough that
    // one lucky win does not decide the test.
    EXPECT_LT(beginner.wins + 10, practised.wins);
}

TEST(BalanceTuner, TheDifficultyScaleStaysWithinWhatTheLoadersAccept) {
    const Json table = shippedTable();
    std::string error;
    const tune::RingCapacity capacity = tune::ringCapacity(SPINSHOT_ASSETS_DIR, error);
    // Values far beyond any sensible difficulty check that speeds, bullets and rings are limited
    // before they reach the loaders, at early and late levels alike.
    for (const double difficulty : {-40.0, -1.0, 1.0, 40.0}) {
        std::map<int, Json> tuned;
        for (int level : {1, 15, 40})
            tuned[level] = tune::withDifficulty(tune::entryFor(table, level), difficulty, capacity);
        EXPECT_TRUE(tune::gameAccepts(tune::proposedTable(table, tuned).dump(), SPINSHOT_ASSETS_DIR, error))
            << "difficulty " << difficulty << ": " << error;
    }
    const Json calm = tune::entryFor(table, 1);
    const Json harder = tune::withDifficulty(calm, 1.0, capacity);
    EXPECT_GT(harder["rings"][0]["minTargetRotatingSpeed"].get<double>(),
              calm["rings"][0]["minTargetRotatingSpeed"].get<double>());
    EXPECT_LT(harder["maxExtraBullet"].get<int>(), calm["maxExtraBullet"].get<int>());
    // Zero must change nothing at all, not even by rounding, so that an untouched level is not
    // reported as tuned.
    EXPECT_EQ(tune::withDifficulty(calm, 0.0, capacity), calm);
}

TEST(BalanceTuner, AProposalCutsTheTunedLevelsOutOfTheirEntriesAndJoinsWhatPlaysAlike) {
    const Json a = {{"minLevel", 1},
                    {"maxLevel", 5},
                    {"minExtraBullet", 2},
                    {"maxExtraBullet", 4},
                    {"rings", Json::array()}};
    Json b = a;
    b["minLevel"] = 5;
    b["maxLevel"] = kEveryLevel;
    // Makes b differ from a in play; otherwise the piece for level 4 and the entry from 5 on would
    // be joined.
    b["minExtraBullet"] = 1;
    Json own = a;
    own["minExtraBullet"] = 7;
    own["maxExtraBullet"] = 9;
    Json same = b;  // level 6 tuned to what it already had
    // Level 3 splits a into 1 to 3, 3 to 4 and 4 to 5. Level 6 would split b as well, but its
    // entry plays the same, so the pieces join again and four entries remain instead of six.
    const Json proposal = tune::proposedTable(Json::array({a, b}), {{3, own}, {6, same}});
    ASSERT_EQ(proposal.size(), 4u);
    const std::vector<std::pair<int, int>> ranges = {{1, 3}, {3, 4}, {4, 5}, {5, kEveryLevel}};
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(proposal[i]["minLevel"].get<int>(), ranges[i].first) << i;
        EXPECT_EQ(proposal[i]["maxLevel"].get<int>(), ranges[i].second) << i;
    }
    EXPECT_EQ(proposal[1]["minExtraBullet"].get<int>(), 7);
    // The upper bound is exclusive in the table but shown inclusive, so 2 and 4 read as 2-3, and 7
    // and 9 as 7-8.
    EXPECT_EQ(tune::describeChange(a, own), "extra bullets 2-3 -> 7-8");
}

// The curve falls by 0.05 a level from 0.9 at level 1, giving 0.65 at level 6 and 0.45 at level
// 10. Every tenth level is lifted by 0.2. Beyond the last point the height stays at 0.4, so level
// 30 gets 0.6 and level 31 gets 0.4.
TEST(BalanceTuner, TheTargetCurveIsInterpolatedWithBreathers) {
    tune::TargetCurve curve;
    curve.points = {{1, 0.9}, {11, 0.4}};
    curve.breatherEvery = 10;
    curve.breatherLift = 0.2;
    EXPECT_DOUBLE_EQ(curve.at(1), 0.9);
    EXPECT_NEAR(curve.at(6), 0.65, 1e-12);
    EXPECT_NEAR(curve.at(10), 0.45 + 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(curve.at(30), 0.4 + 0.2);
    EXPECT_DOUBLE_EQ(curve.at(31), 0.4);

    // Each text breaks one rule, and the word beside it must appear in the error, so a file
    // refused for the wrong reason fails too.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"{}", "points"},
        {"{\"points\": [[3, 0.5], [2, 0.4]]}", "rise"},
        {"{\"points\": [[1, 1.5]]}", "win rates"},
        {"{\"points\": [[1, 0.5]], \"tolerance\": 0}", "tolerance"},
        {"{\"points\": [[1, 0.5]], \"breatherEvery\": \"ten\"}", "breatherEvery"},
        {"not json", "not JSON"}};
    for (const auto& [text, problem] : bad) {
        std::string error;
        const fs::path file = scratchFile("curve.json", text);
        EXPECT_FALSE(tune::readTargetCurve(file.string(), curve, error)) << text;
        EXPECT_NE(error.find(problem), std::string::npos) << text << ": " << error;
        fs::remove(file);
    }
}

TEST(BalanceTuner, TheEconomyCountsMinutesOfPlayUntilEachPriceIsCovered) {
    tune::LevelFigures level;  // won every second attempt, a minute an attempt, 10 coins a win
    level.level = 1;
    level.winRate = 0.5;
    level.secondsPerAttempt = 60.0;
    level.coinsPerWin = 10.0;
    tune::Prices prices;
    prices.items = {{"gun", "Blaster", 100}, {"environment", "DESERT", 140}};
    prices.dailyCoins = {20};
    tune::Habits habits;
    // More minutes than the whole plan takes, so everything falls on the first day and the
    // calendar pays its 20 coins just once.
    habits.minutesPerDay = 1000.0;
    habits.freeCoinVideosPerDay = 0.0;
    habits.betweenAttemptsSeconds = 0.0;
    habits.videoSeconds = 30.0;
    // Blaster: 80 coins are missing after the calendar's 20, which is 8 wins at 10 coins. DESERT
    // on its own needs 120, so 12 wins or 24 minutes. Bought after the Blaster, both cost 240, so
    // 220 coins or 22 wins take 44 minutes. With doubled coins a win brings 20 but costs another
    // half minute for the video, so 11 wins take 27.5 minutes.
    const struct {
        double doubleCoinsChance;
        double blasterMinute;  // 20 from the calendar, then 8 levels of 2 minutes (4 of 2.5 doubled)
        double desertAffordable;
        double desertBought;  // 140 more after the Blaster was bought
    } cases[] = {{0.0, 16.0, 24.0, 44.0}, {1.0, 10.0, 15.0, 27.5}};
    for (const auto& c : cases) {
        habits.doubleCoinsChance = c.doubleCoinsChance;
        const nlohmann::json economy = tune::economyOf({level}, habits, prices);
        const nlohmann::json& items = economy["items"];
        EXPECT_NEAR(items[0]["affordableAtMinute"].get<double>(), c.blasterMinute, 1e-9)
            << c.doubleCoinsChance;
        EXPECT_NEAR(items[0]["boughtAtMinute"].get<double>(), c.blasterMinute, 1e-9) << c.doubleCoinsChance;
        EXPECT_NEAR(items[1]["affordableAtMinute"].get<double>(), c.desertAffordable, 1e-9)
            << c.doubleCoinsChance;
        EXPECT_NEAR(items[1]["boughtAtMinute"].get<double>(), c.desertBought, 1e-9) << c.doubleCoinsChance;
    }
}

// The cases are 95% score intervals. None of 10 and all of 10 mirror each other, 0.2775 against 1
// - 0.2775 = 0.7225, and neither end leaves the range from 0 to 1.
TEST(BalanceTuner, WilsonIntervals) {
    const struct {
        long long wins, trials;
        double low, high;
    } cases[] = {
        {0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {90, 100, 0.8256, 0.9448}};
    for (const auto& c : cases) {
        const tune::Interval interval = tune::wilson(c.wins, c.trials);
        EXPECT_NEAR(interval.low, c.low, 1e-3) << c.wins << "/" << c.trials;
        EXPECT_NEAR(interval.high, c.high, 1e-3) << c.wins << "/" << c.trials;
    }
    // Without any trials nothing is known, so the upper end is 1 and there must be no division by
    // zero.
    EXPECT_DOUBLE_EQ(tune::wilson(0, 0).high, 1.0);
}

TEST(BalanceTuner, SkillsAreReadFromDataAndBadOnesRefused) {
    EXPECT_EQ(shippedSkills().size(), 3u);
    Json root;
    std::string error;
    root = tune::readJsonFile(fs::path(SPINSHOT_TOOLS_DIR) / "skills.json", error);
    // Each variant is a copy of the shipped file with one thing wrong, so the reported place can
    // only come from that change.
    Json unknown = root;
    unknown["skills"][0]["aim"] = 1;
    Json twice = root;
    twice["skills"][1]["name"] = twice["skills"][0]["name"];
    Json slow = root;
    slow["skills"][2]["reactionSeconds"] = 9;
    Json missing = root;
    missing["skills"][0].erase("safeShotChance");
    const std::vector<std::pair<Json, std::string>> bad = {{unknown, "skills[0]"},
                                                           {twice, "skills[1].name"},
                                                           {slow, "skills[2].reactionSeconds"},
                                                           {missing, "skills[0].safeShotChance"},
                                                           {Json::array(), "(top level)"}};
    for (const auto& [file, where] : bad) {
        const PlayerSkillsResult read = readPlayerSkills(file, "skills.json");
        // One bad entry empties the whole list, so a run cannot go on with only some of the
        // players.
        EXPECT_TRUE(read.skills.empty()) << where;
        EXPECT_NE(read.error.find(where), std::string::npos) << read.error;
    }
}

TEST(BalanceTuner, TheProposalNeverGoesOverTheTable) {
    // Works on a copy of the shipped table, so a failure here cannot damage the real one.
    const fs::path table = scratchFile("levels.json", shippedTable().dump(1));
    const std::string before = textOf(table);
    const char* argv[] = {"spinshot-tune", "--levels", "1", "--attempts", "1", "--no-report"};
    std::string error;
    std::optional<tune::Options> options = tune::parseOptions(6, argv, error);
    ASSERT_TRUE(options) << error;
    options->skillsFile = (fs::path(SPINSHOT_TOOLS_DIR) / "skills.json").string();
    options->targetFile = (fs::path(SPINSHOT_TOOLS_DIR) / "target-curve.json").string();
    options->tableFile = table.string();
    // Points the proposal at the very file the table is read from. The session must refuse with
    // exit code 2 and leave the bytes as they were.
    options->proposalFile = table.string();
    options->outDir = (fs::temp_directory_path() / "spinshot-tune-test-out").string();
    EXPECT_EQ(tune::runSession(*options), 2);
    EXPECT_EQ(textOf(table), before);
    fs::remove(table);
}
