// spinshot: the game. See --help.
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <iostream>

int main(int argc, char** argv) {
    const ParseResult parsed = parseCommandLine(argc, argv);
    // A command line that does not parse ends with status 2 before anything else is considered;
    // help comes before version, so giving both prints only the usage.
    if (!parsed.error.empty()) {
        std::cerr << "spinshot: " << parsed.error << " (see --help)\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "spinshot " << SPINSHOT_VERSION << '\n';
        return 0;
    }
    return runGame(parsed.options);
}
