#pragma once
// spinshot-tune's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tune {

struct Options {
    int firstLevel = 1;
    int lastLevel = 60;
    int attempts = 200;  // per level and skill
    std::string skillsFile;
    std::vector<std::string> skills;  // empty: every skill of the file
    std::string tableFile;
    std::string targetFile;
    std::string fitSkill = "casual";  // empty: no fitting
    int rounds = 7;
    int workers = 0;  // 0: one per core
    std::uint64_t seed = 1;
    std::string outDir = "tune-report";
    std::string proposalFile;  // empty: levels.proposed.json beside the table
    bool report = true;
    bool help = false;
};

// The options, or nullopt with a one-line `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usage();

}  // namespace tune
