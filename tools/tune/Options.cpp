/*
 * Turns the command line into an Options value or a one-line error. parseOptions walks the
 * arguments once, takes the value that belongs to a flag, and stores it through number or
 * levelRange where digits are expected. Later flags override earlier ones, except that --skill
 * adds to a list. Parsing stops at the first problem, and files are not opened here, so names and
 * paths remain unchecked.
 */
#include "tools/tune/Options.h"

#include <charconv>
#include <string_view>

namespace tune {

namespace {

// T is deduced from both `out` and `lowest`, so the bound must have the exact type of the field,
// as the seed's does. from_chars skips no spaces and takes no plus sign; the end check refuses
// trailing text such as "12x". `out` may already be overwritten when the bound fails.
template <class T>
bool number(std::string_view text, T& out, T lowest) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size() && out >= lowest;
}

bool levelRange(std::string_view text, Options& options) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!number(text, options.firstLevel, 1)) return false;
        options.lastLevel = options.firstLevel;
        return true;
    }
    // The first number has to be read before the second, since it is the lower bound for it: "3-7"
    // passes, "7-3" does not, and "-5" fails on its empty first part.
    return number(text.substr(0, dash), options.firstLevel, 1) &&
           number(text.substr(dash + 1), options.lastLevel, options.firstLevel);
}

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Flags not named here are expected to have a value after them, so a new switch has to
        // join this list as well as the chain below.
        const bool takesValue =
            flag != "--help" && flag != "-h" && flag != "--no-fit" && flag != "--no-report";
        if (takesValue && i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        const std::string_view value = takesValue ? std::string_view(argv[++i]) : std::string_view();
        bool good = true;
        if (flag == "--help" || flag == "-h")
            options.help = true;
        else if (flag == "--no-fit")
            options.fitSkill.clear();
        else if (flag == "--no-report")
            options.report = false;
        else if (flag == "--levels")
            good = levelRange(value, options);
        else if (flag == "--attempts")
            good = number(value, options.attempts, 1);
        else if (flag == "--rounds")
            good = number(value, options.rounds, 1);
        else if (flag == "--workers")
            good = number(value, options.workers, 1);
        else if (flag == "--seed")
            good = number(value, options.seed, std::uint64_t{0});
        else if (flag == "--skills")
            options.skillsFile = value;
        else if (flag == "--skill")
            options.skills.emplace_back(value);
        else if (flag == "--table")
            options.tableFile = value;
        else if (flag == "--target")
            options.targetFile = value;
        else if (flag == "--fit")
            options.fitSkill = value;
        else if (flag == "--out")
            options.outDir = value;
        else if (flag == "--proposal")
            options.proposalFile = value;
        else {
            error = "unknown flag '" + std::string(flag) + "'";
            return std::nullopt;
        }
        // An empty value is refused even for text options, so fitting is turned off by --no-fit
        // and not by an empty --fit.
        if (!good || (takesValue && value.empty())) {
            error = "bad value '" + std::string(value) + "' for " + std::string(flag);
            return std::nullopt;
        }
    }
    return options;
}

// Defaults are written out as text here, so those that also stand in Options have to be changed in
// both places.
std::string usage() {
    return "Usage: spinshot-tune [options]\n"
           "Plays every level of the level table with simulated players of each skill, headless, and\n"
           "writes a report (figures per level and skill, the coin economy, plots) to --out; with a target\n"
           "curve it fits the table to it for one skill and writes the proposal beside the table.\n"
           "  --levels A-B      levels to play (default 1-60)\n"
           "  --attempts N      attempts per level and skill (default 200)\n"
           "  --skills FILE     the players' skills and habits (default tools/tune/skills.json)\n"
           "  --skill NAME      play only this skill (repeatable; default every skill of the file)\n"
           "  --table FILE      the level table (default assets/data/levels.json)\n"
           "  --target FILE     the win rate wanted by level (default tools/tune/target-curve.json)\n"
           "  --fit SKILL       the skill the table is fitted for (default casual)\n"
           "  --no-fit          measure only\n"
           "  --rounds N        fitting rounds (default 7)\n"
           "  --proposal FILE   where the fitted table goes (default levels.proposed.json beside the table;\n"
           "                    never the table itself)\n"
           "  --workers N       processes playing at once (default one per core)\n"
           "  --seed N          seed of every attempt's draws (default 1)\n"
           "  --out DIR         the report's folder (default tune-report)\n"
           "  --no-report       figures only, no HTML page\n";
}

}  // namespace tune
