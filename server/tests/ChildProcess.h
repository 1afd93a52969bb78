#pragma once
// A program started by a test: its standard output comes back through a pipe, line by line; its
// standard error goes to a file the test may read afterwards. The destructor stops it (SIGTERM, then
// SIGKILL if it lingers) so that no test leaves a process behind.
#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace leaderboard::test {

class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stderrFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output without its line feed; nullopt at its end or after `wait`.
    std::optional<std::string> readLine(std::chrono::milliseconds wait = std::chrono::seconds(10));
    int terminate();   // SIGTERM, then the exit status (128 + signal if it died of one)
    int kill();        // SIGKILL, then the exit status
    int exitStatus();  // waits for the program to end by itself
    bool running();

  private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string pending_;  // read from the pipe, not yet returned
    std::optional<int> status_;
};

}  // namespace leaderboard::test
