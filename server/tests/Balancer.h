#pragma once
// HAProxy of the test's own on a free loopback port, balancing over service processes it checks
// with "GET /" every kCheckInterval, a server down after kFallChecks failed checks. A request whose
// server died before answering is sent again to another: every request of the game is safe to
// repeat (a post keeps the higher level).
#include "ChildProcess.h"
#include "TempFolder.h"

#include <chrono>
#include <memory>
#include <vector>

namespace leaderboard::test {

class Balancer {
  public:
    static constexpr std::chrono::milliseconds kCheckInterval{200};
    static constexpr int kFallChecks = 2;
    // How long a dead server may still be chosen: its checks fail, then it is out.
    static constexpr std::chrono::milliseconds kHealthCheckTime = kCheckInterval * (kFallChecks + 1);

    explicit Balancer(const std::vector<int>& servicePorts);  // throws std::runtime_error

    int port() const { return port_; }

  private:
    TempFolder folder_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = -1;
};

}  // namespace leaderboard::test
