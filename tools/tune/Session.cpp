/*
 * Runs a whole tuning session and returns the process exit code. runSession has readInputs load
 * and check the inputs, measures the table as it is and, when a target curve was loaded, fits the
 * table for one skill, writes the proposal and measures that too. The figures gather in one JSON
 * object that becomes results.json, from which makeReport has a Python script build the page.
 * Skills are passed around as indices into Players::skills and turned into names when results are
 * printed or stored. Problems are reported through fail, and the first one ends the session.
 */
#include "tools/tune/Session.h"

#include "tools/tune/Economy.h"
#include "tools/tune/Fitter.h"
#include "tools/tune/Measure.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

// POSIX leaves this declaration to the program; makeReport passes it on so that the script
// inherits the environment.
extern char** environ;

namespace tune {

namespace {

constexpr int kFailed = 1;
// For input or options that are refused; kFailed covers work that could not be carried out.
constexpr int kBadInput = 2;

namespace fs = std::filesystem;

int fail(int code, const std::string& message) {
    std::cerr << "spinshot-tune: " << message << '\n';
    return code;
}

// An unreadable file gives an empty string and no error, so a caller that must tell the two apart
// has to check first, as readInputs does with readJsonFile.
std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The skills, their habits and the chosen skills' indices.
struct Players {
    std::vector<PlayerSkill> skills;
    Habits habits;
    // Indices into `skills`, in the order of the file and not of the --skill flags.
    std::vector<std::size_t> chosen;
};

bool readPlayers(const Options& options, Players& players, std::string& error) {
    const Json root = readJsonFile(options.skillsFile, error);
    if (root.is_null()) return false;
    PlayerSkillsResult read = readPlayerSkills(root, fs::path(options.skillsFile).filename().string());
    if (!read.error.empty()) {
        error = read.error;
        return false;
    }
    players.skills = std::move(read.skills);
    if (!readHabits(root.value("economy", Json()), players.habits, error)) return false;
    for (std::size_t i = 0; i < players.skills.size(); ++i) {
        if (options.skills.empty() || std::find(options.skills.begin(), options.skills.end(),
                                                players.skills[i].name) != options.skills.end())
            players.chosen.push_back(i);
    }
    // Comparing counts finds a misspelt name: with two --skill flags and one match, 1 < 2 ends in
    // the error. The minimum of 1 refuses a file without skills when no flag was given.
    if (players.chosen.size() < std::max<std::size_t>(1, options.skills.size())) {
        error = "a --skill names no skill of " + options.skillsFile;
        return false;
    }
    return true;
}

std::optional<std::size_t> skillNamed(const Players& players, const std::string& name) {
    for (std::size_t i = 0; i < players.skills.size(); ++i) {
        if (players.skills[i].name == name) return i;
    }
    return std::nullopt;
}

nlohmann::json figuresJson(const std::vector<LevelFigures>& figures) {
    nlohmann::json list = nlohmann::json::array();
    for (const LevelFigures& level : figures) list.push_back(level.toJson());
    return list;
}

nlohmann::json bySkill(const Players& players,
                       const std::map<std::size_t, std::vector<LevelFigures>>& figures) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [skill, levels] : figures) out[players.skills[skill].name] = figuresJson(levels);
    return out;
}

nlohmann::json economies(const Players& players,
                         const std::map<std::size_t, std::vector<LevelFigures>>& figures,
                         const Prices& prices) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [skill, levels] : figures)
        out[players.skills[skill].name] = economyOf(levels, players.habits, prices);
    return out;
}

void printFigures(const std::string& title, const Players& players,
                  const std::map<std::size_t, std::vector<LevelFigures>>& figures) {
    std::printf("\n%s\n%-10s %5s %7s %15s %8s %8s %8s %7s\n", title.c_str(), "skill", "level", "win",
                "95% interval", "to clear", "bullets", "seconds", "coins");
    for (const auto& [skill, levels] : figures) {
        for (const LevelFigures& f : levels) {
            std::printf("%-10s %5d %6.1f%% %6.1f%%-%5.1f%% %8.2f %8.2f %8.1f %7.2f\n",
                        players.skills[skill].name.c_str(), f.level, 100.0 * f.winRate,
                        100.0 * f.winRateInterval.low, 100.0 * f.winRateInterval.high, f.attemptsToClear,
                        f.bulletsLeftOnWin, f.secondsPerAttempt, f.coinsPerAttempt);
        }
    }
}

void printEconomy(const nlohmann::json& economy) {
    std::printf("\nminutes of play until affordable (bought, cheapest first)\n");
    for (const auto& [skill, timeline] : economy.items()) {
        for (const nlohmann::json& item : timeline["items"]) {
            // Null is tested first because get<double> throws on it.
            const auto minute = [&](const char* key) {
                return item[key].is_null() ? std::string("never")
                                           : std::to_string(std::lround(item[key].get<double>()));
            };
            std::printf("%-10s %-11s %-11s %5d coins: %6s min (bought at %s min)\n", skill.c_str(),
                        item["kind"].get<std::string>().c_str(), item["name"].get<std::string>().c_str(),
                        item["price"].get<int>(), minute("affordableAtMinute").c_str(),
                        minute("boughtAtMinute").c_str());
        }
    }
}

// The tuned levels' entries, the proposal, and what changed per level in words.
struct Proposal {
    std::map<int, Json> entries;  // every level of the range, as the proposal plays it
    Json table;
    nlohmann::json changes = nlohmann::json::array();
    nlohmann::json fit = nlohmann::json::array();
};

// Records a result for each fitted level, but hands proposedTable just those with a described
// change. `entries` must hold the levels in `fits`, since at() throws otherwise.
Proposal propose(const Json& table, const std::map<int, Json>& entries, const std::map<int, LevelFit>& fits,
                 const TargetCurve& curve) {
    Proposal proposal;
    std::map<int, Json> tuned;
    for (const auto& [level, fit] : fits) {
        proposal.entries[level] = fit.entry;
        const std::string words = describeChange(entries.at(level), fit.entry);
        // Without a described change the level keeps the table's own entry, although it still
        // appears in `entries` and `fit`.
        if (!words.empty()) {
            tuned[level] = fit.entry;
            proposal.changes.push_back({{"level", level}, {"change", words}});
        }
        proposal.fit.push_back({{"level", level},
                                {"target", curve.at(level)},
                                {"difficulty", fit.difficulty},
                                {"winRateWhileFitting", fit.winRate}});
    }
    proposal.table = proposedTable(table, tuned);
    return proposal;
}

bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Flushing here brings out errors that would otherwise surface in the destructor, unseen; a
    // failed open or write shows in the same state.
    return static_cast<bool>(out.flush());
}

// Runs python3 on the report script; arguments go to it as they are, never through a shell. The
// system's python3 comes first: Debian's python3-matplotlib is installed for it, not for a python3 of
// a user's own (pyenv, a virtual environment) that may stand before it on the PATH.
bool makeReport(const fs::path& results, const fs::path& page) {
    const std::string script = (fs::path(SPINSHOT_TOOLS_DIR) / "report.py").string();
    const char* python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::vector<std::string> args = {python, script, results.string(), page.string()};
    std::vector<char*> argv;
    // posix_spawnp wants mutable pointers ended by a null. They point into `args`, which must not
    // change or go away until the child has been started.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, python, nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting gives the script's verdict and leaves no zombie; death by a signal or a non-zero
    // exit status counts as failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Filled in by readInputs. Once that has succeeded, `curve` has a value exactly when fitting was
// asked for, and runSession uses it as that switch.
struct Inputs {
    Players players;
    Json table;
    RingCapacity capacity;
    Prices prices;
    std::map<int, Json> entries;
    std::optional<TargetCurve> curve;
};

int readInputs(const Options& options, Inputs& in) {
    std::string error;
    if (!readPlayers(options, in.players, error)) return fail(kBadInput, error);
    in.table = readJsonFile(options.tableFile, error);
    if (in.table.is_null()) return fail(kBadInput, error);
    // The game's loader gets the raw text, not the parsed JSON. This has to come before entryFor
    // and withDifficulty, which read fields without checking that they exist.
    if (!gameAccepts(textOf(options.tableFile), SPINSHOT_ASSETS_DIR, error))
        return fail(kBadInput, "the game refuses " + options.tableFile + ": " + error);
    in.capacity = ringCapacity(SPINSHOT_ASSETS_DIR, error);
    if (!readPrices(SPINSHOT_ASSETS_DIR, in.prices, error)) return fail(kBadInput, error);
    for (int level = options.firstLevel; level <= options.lastLevel; ++level)
        in.entries[level] = entryFor(in.table, level);
    if (!options.fitSkill.empty()) {
        // Checked here so that runSession can dereference the same lookup later.
        if (!skillNamed(in.players, options.fitSkill))
            return fail(kBadInput, "--fit names no skill: " + options.fitSkill);
        in.curve.emplace();
        if (!readTargetCurve(options.targetFile, *in.curve, error)) return fail(kBadInput, error);
    }
    return 0;
}

fs::path proposalPath(const Options& options) {
    return options.proposalFile.empty() ? fs::path(options.tableFile).parent_path() / "levels.proposed.json"
                                        : fs::path(options.proposalFile);
}

}  // namespace

int runSession(const Options& options) {
    Inputs in;
    if (const int problem = readInputs(options, in)) return problem;
    std::error_code same;
    const fs::path proposalFile = proposalPath(options);
    // Comparing files instead of names catches a link or another spelling of the table's path. A
    // proposal that does not exist yet cannot be the table, which has been read by now. The check
    // comes before the long measuring, so a wrong path is refused early.
    if (in.curve && fs::exists(proposalFile) && fs::equivalent(proposalFile, options.tableFile, same))
        return fail(kBadInput, "the proposal would overwrite the table " + options.tableFile);
    fs::create_directories(options.outDir, same);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (same) return fail(kFailed, "cannot make " + options.outDir + ": " + same.message());

    Measuring run;
    run.setup = {SPINSHOT_ASSETS_DIR, textOf(fs::path(SPINSHOT_ASSETS_DIR) / "settings.json"),
                 in.players.skills, options.seed};
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    run.workers = options.workers > 0 ? options.workers
                                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    run.attempts = options.attempts;
    const auto started = std::chrono::steady_clock::now();
    const auto before = measure(run, in.players.chosen, in.entries, "measuring the table");
    const double tableSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A failed job ends the session before its figures are printed or used for fitting.
    if (!run.error.empty()) return fail(kFailed, "an attempt could not be played: " + run.error);

    // nlohmann::json turns a list of pairs that start with a string into an object; the two
    // numbers of "levels" do not, so they become the array [first, last].
    nlohmann::json results = {{"levels", {options.firstLevel, options.lastLevel}},
                              {"attemptsPerLevel", options.attempts},
                              {"seed", options.seed},
                              {"workers", run.workers},
                              {"table", options.tableFile},
                              {"before", bySkill(in.players, before)},
                              {"economy", economies(in.players, before, in.prices)},
                              {"wallSecondsForTheTable", tableSeconds}};
    printFigures("the table as it is", in.players, before);
    printEconomy(results["economy"]);
    if (in.curve) {
        const std::size_t skill = *skillNamed(in.players, options.fitSkill);
        // --skill may have left out the fitted skill. It is then measured on its own as the
        // starting point and does not show in the before and after figures.
        const auto measuredSkill =
            before.count(skill)
                ? before.at(skill)
                : measure(run, {skill}, in.entries, "measuring " + options.fitSkill).at(skill);
        const auto fits =
            fitToCurve(run, skill, in.entries, measuredSkill, *in.curve, in.capacity, options.rounds);
        Proposal proposal = propose(in.table, in.entries, fits, *in.curve);
        const std::string text = proposal.table.dump(1) + "\n";
        std::string error;
        // Checked before writing, so a refused proposal never reaches the disk.
        if (!gameAccepts(text, SPINSHOT_ASSETS_DIR, error))
            return fail(kFailed, "the game refuses the proposal: " + error);
        if (!writeText(proposalFile, text)) return fail(kFailed, "cannot write " + proposalFile.string());
        // Fitting is for one skill; this round shows what the new entries do to the chosen skills.
        const auto after = measure(run, in.players.chosen, proposal.entries, "measuring the proposal");
        if (!run.error.empty()) return fail(kFailed, "an attempt could not be played: " + run.error);
        results["fit"] = {{"skill", options.fitSkill},
                          {"tolerance", in.curve->tolerance},
                          {"levels", proposal.fit},
                          {"changes", proposal.changes},
                          {"proposal", proposalFile.string()},
                          {"after", bySkill(in.players, after)},
                          {"economyAfter", economies(in.players, after, in.prices)}};
        printFigures("the proposal", in.players, after);
        std::printf("\nchanges (%s):\n", proposalFile.string().c_str());
        for (const nlohmann::json& change : proposal.changes)
            std::printf("  level %d: %s\n", change["level"].get<int>(),
                        change["change"].get<std::string>().c_str());
    }
    // Written before the report because the script reads it; it stays in place if the report
    // fails.
    const fs::path resultsFile = fs::path(options.outDir) / "results.json";
    if (!writeText(resultsFile, results.dump(1)))
        return fail(kFailed, "cannot write " + resultsFile.string());
    if (options.report && !makeReport(resultsFile, fs::path(options.outDir) / "report.html"))
        return fail(kFailed, "the report could not be made (python3 with matplotlib: scripts/install-deps)");
    // The temporary strings live until the whole printf call has finished, so the pointers taken
    // from them stay valid.
    std::printf(
        "\nresults: %s%s\n", resultsFile.string().c_str(),
        options.report ? (", report: " + (fs::path(options.outDir) / "report.html").string()).c_str() : "");
    return 0;
}

}  // namespace tune
