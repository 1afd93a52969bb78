#pragma once
// A spinshot-leaderboard serve process of the test's own on a free loopback port, for tests that need
// the real program: its flags, its descriptor limit, its death by a signal.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace leaderboard::test {

class ServiceProcess {
  public:
    // Throws std::runtime_error if it does not say it is listening.
    ServiceProcess(const std::string& store, const std::vector<std::string>& flags);

    int port() const { return port_; }
    std::string log() const;  // its standard error so far
    void kill();              // SIGKILL: gone at once, as in a crash
    std::optional<std::string> readLine() { return process_->readLine(); }  // after the listening line
    int terminate() { return process_->terminate(); }

  private:
    TempFolder folder_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = -1;
};

}  // namespace leaderboard::test
