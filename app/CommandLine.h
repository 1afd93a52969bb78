#pragma once
// The spinshot executable's flags.
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    std::string prefsPath;     // empty: the user's data folder
    std::string settingsPath;  // empty: the shipped assets/settings.json
    std::optional<unsigned long long> seed;
    std::optional<long long> frames;  // run this many frames, then exit 0
    std::optional<double> seconds;    // run this much game time, then exit 0
    std::string scriptPath;           // "-" reads standard input
    float frameTime = 1.0f / 60.0f;   // headless frame time, seconds
    bool strict = false;              // the first script error ends the run with exit code 3
    bool autoplay = false;
    long long levels = 1;                // level attempts the bot plays
    std::optional<double> screenshotAt;  // seconds of game time
    std::string screenshotPath;
    std::string firstScene = "Home";  // the scene the game opens on
    int windowWidth = 0;              // --window: points of the window, or pixels of the headless display
    int windowHeight = 0;             // 0: the window's own choice, the headless 720 x 1280
    bool fullscreen = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    CommandLine options;
    std::string error;  // one line; empty when the flags are good
};

ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usageText();
