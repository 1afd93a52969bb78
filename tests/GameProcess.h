#pragma once
// Runs the spinshot executable as a player's machine would: a command line, a script on standard input,
// a save file of its own; and reads back what it printed and saved.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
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

// `spinshot ARGUMENTS` started in the background, as a player's machine runs it: its standard input a
// pipe the test writes to, its standard output read line by line as it comes, its standard error kept
// in a file. Killed and reaped at the end if still running.
class RunningGame {
  public:
    // `launcher`, when given, is a command that runs the game (as another user, say), word by word.
    explicit RunningGame(const std::string& arguments, const std::string& launcher = "");
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // The next line of standard output; nullopt at its end or after `timeoutSeconds` without one.
    std::optional<std::string> nextLine(double timeoutSeconds = 30.0);
    void write(const std::string& text);
    void signal(int number);
    // Waits for the end: the exit code, or 128 + the signal that ended it.
    int wait();
    // Standard error so far, one entry a line.
    std::vector<std::string> errorLines() const;

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::filesystem::path errorFile_;
    std::string pending_;
    std::optional<int> status_;
};

// What `PRAGMA integrity_check` says of a save file: "ok" when it is whole.
std::string integrityOf(const std::string& path);

}  // namespace gameprocess
