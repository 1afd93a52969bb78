#pragma once
// Runs the spinshot executable as a player's machine would: a command line, a script on standard input,
// a save file of its own; and reads back what it printed and saved.
#include <map>
#include <string>
#include <vector>

namespace gameprocess {

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output, one JSON answer or attempt per line
};

// Runs `spinshot ARGUMENTS` with `script` as its standard input.
GameRun runGame(const std::string& arguments, const std::string& script = "");
// A save file path in this process's scratch folder, with no file (nor write-ahead log) there yet.
std::string freshSave(const std::string& name);
// The integer preferences of a save file.
std::map<std::string, long long> savedIntegers(const std::string& path);

}  // namespace gameprocess
