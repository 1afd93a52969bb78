#pragma once
// A redis-sentinel of the test's own on a free loopback port, watching one primary under a master
// name. It takes the primary as down after kDownAfter without an answer and then fails over to a
// replica on its own (a quorum of one).
#include "ChildProcess.h"
#include "TempFolder.h"

#include <chrono>
#include <memory>
#include <string>

namespace leaderboard::test {

class RedisSentinel {
  public:
    static constexpr std::chrono::milliseconds kDownAfter{400};

    // Starts once the Sentinel sees the primary and `replicas` replicas of it; throws std::runtime_error.
    RedisSentinel(int primaryPort, const std::string& master, std::size_t replicas);

    int port() const { return port_; }
    int primaryPort() const;  // where the Sentinel says the primary is now

  private:
    TempFolder folder_;
    std::string master_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = -1;
};

}  // namespace leaderboard::test
