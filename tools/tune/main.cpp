// spinshot-tune: the designer's balance tuner (see Session.h and the README's "Balancing" section).
#include "tools/tune/Options.h"
#include "tools/tune/Session.h"

#include <filesystem>
#include <iostream>

// Fills in the files the command line left out, then hands over to runSession, whose result is the
// exit code. A bad command line prints the usage to stderr and gives 2; asking for help prints it
// to stdout and gives 0.
int main(int argc, char** argv) {
    std::string error;
    std::optional<tune::Options> options = tune::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "spinshot-tune: " << error << "\n" << tune::usage();
        return 2;
    }
    if (options->help) {
        std::cout << tune::usage();
        return 0;
    }
    const std::filesystem::path tools(SPINSHOT_TOOLS_DIR);
    // Only an empty path is replaced, so a file named on the command line wins.
    if (options->skillsFile.empty()) options->skillsFile = (tools / "skills.json").string();
    if (options->targetFile.empty()) options->targetFile = (tools / "target-curve.json").string();
    if (options->tableFile.empty())
        options->tableFile = (std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data" / "levels.json").string();
    return tune::runSession(*options);
}
