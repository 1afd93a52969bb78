// The game's window carries the game's icon, as the desktop's title bar and task switcher show it: the
// X server holds it as the window's _NET_WM_ICON (read with xprop while the game runs under Xvfb).
#include "tests/GameProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST(WindowIcon, TheGameWindowShowsTheGamesIconAtSixtyFourPixels) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1 && command -v xprop > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xprop is not installed";
    // The game runs until the icon is read (or 60 s pass); xprop looks for its window by title.
    const std::string inside =
        std::string(SPINSHOT_EXE) + " --seconds 60 --prefs " + gameprocess::freshSave("window-icon") +
        " 2>/dev/null & game=$!; "
        "for i in $(seq 100); do "
        "xprop -name Spinshot _NET_WM_ICON 2>/dev/null | head -2 | grep Icon && break; "
        "sleep 0.2; done; kill $game";
    const std::string command = "xvfb-run -a -n " + std::to_string(99 + getpid() % 800) +
                                " -s '-screen 0 1024x1024x24' sh -c '" + inside + "'";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    if (pipe) pclose(pipe);
    EXPECT_NE(output.find("Icon (64 x 64)"), std::string::npos) << "xprop said: " << output;
}
