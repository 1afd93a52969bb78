// The systemd unit shipped for Debian, checked by systemd's own verifier against the built program.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

namespace leaderboard {
namespace {

// Runs shell commands and captures their output and wait status, so that the systemd unit file can
// be judged by systemd's own tool. The test skips where that tool is absent, looks for the
// required settings in the unit's text, then has a copy that points at the built program verified
// in a temporary folder.
std::string output(const std::string& command, int& status) {
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string text;
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) text += static_cast<char>(c);
    status = pipe ? pclose(pipe) : -1;
    return text;
}

TEST(LeaderboardDeployTest, TheSystemdUnitVerifiesAndConfinesTheService) {
    int status = 0;
    output("command -v systemd-analyze", status);
    if (status != 0) GTEST_SKIP() << "systemd-analyze is not installed";
    std::ifstream shipped(std::string(LEADERBOARD_SOURCE_DIR) + "/deploy/spinshot-leaderboard.service");
    std::string unit((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(unit.empty());
    // The line feeds on both sides make each setting match a whole line, so a commented-out or
    // longer value does not count.
    for (const char* setting : {"\nUser=spinshot-leaderboard\n", "\nProtectSystem=strict\n",
                                "\nStateDirectory=spinshot-leaderboard\n", "\nRestart=on-failure\n"}) {
        EXPECT_NE(unit.find(setting), std::string::npos) << setting;
    }
    // The unit names the installed program; here it runs the one just built.
    unit = std::regex_replace(unit, std::regex("/usr/local/bin/spinshot-leaderboard"), LEADERBOARD_EXE);
    test::TempFolder folder;
    const auto file = folder.path() / "spinshot-leaderboard.service";
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the verifier opens it.
    std::ofstream(file) << unit;
    const std::string verdict = output("systemd-analyze verify --man=no " + file.string(), status);
    EXPECT_EQ(status, 0) << verdict;
    EXPECT_EQ(verdict, "") << "systemd has something to say about the unit";
}

}  // namespace
}  // namespace leaderboard
