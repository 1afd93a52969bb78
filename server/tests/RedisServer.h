#pragma once
// A redis-server of the test's own, on a free loopback port, keeping nothing on disk:
//   redis-server --port FREE --bind 127.0.0.1 --dir TMP --save '' --appendonly no
// It does not rely on any Redis already running on the machine, and stops when the object goes.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <memory>
#include <string>

namespace leaderboard::test {

class RedisServer {
  public:
    RedisServer();  // throws std::runtime_error if redis-server cannot be started

    int port() const { return port_; }
    void stop();     // the server ends, and its data with it: nothing is kept on disk
    void restart();  // a new, empty server on the same port
    std::string address() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  private:
    bool start(int port);

    TempFolder folder_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

int freeLoopbackPort();  // a port no one listened on a moment ago

}  // namespace leaderboard::test
