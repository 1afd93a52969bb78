#pragma once
// A redis-server of the test's own, on a free loopback port, in a folder of its own:
//   redis-server --port FREE --bind 127.0.0.1 --dir TMP --save '' --appendonly yes --appendfsync everysec
// The append-only file is how a deployment keeps every answered post (README); everysec, not always,
// as Redis writes the file before it replies either way, so a crash of Redis (the tests' kill -9)
// loses nothing, and only a power cut could lose the last second, which no test makes. "always" would
// add a sync of the file to every post and tie the tests' speed to the disk.
// Persistence::None keeps nothing, for the tests of a Redis that lost its data. It does not rely on
// any Redis already running on the machine, and stops when the object goes.
#include "ChildProcess.h"
#include "TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace leaderboard::test {

class RedisServer {
  public:
    enum class Persistence { AppendOnly, None };

    // `extra`: further redis-server arguments, such as {"--replicaof", "127.0.0.1", "PORT"}.
    explicit RedisServer(Persistence persistence = Persistence::AppendOnly,
                         std::vector<std::string> extra = {});  // throws std::runtime_error

    int port() const { return port_; }
    void stop();     // SIGTERM: the server ends; with Persistence::None its data goes with it
    void kill();     // SIGKILL, as in a crash
    void restart();  // a new server on the same port and folder, with what the old one kept
    std::string address() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  private:
    bool start(int port);

    TempFolder folder_;
    Persistence persistence_;
    std::vector<std::string> extra_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

int freeLoopbackPort();      // a port no one listened on a moment ago
bool answersPing(int port);  // a Redis (or Sentinel) on that loopback port answers PING

}  // namespace leaderboard::test
