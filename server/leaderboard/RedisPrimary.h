#pragma once
// Where the Redis primary is: one fixed address (redis://HOST:PORT), or whatever Redis Sentinel says
// it is now (redis-sentinel://HOST:PORT,.../MASTER), asked again for every new connection, so that
// connections made after a failover go to the new primary.
#include <string>
#include <vector>

namespace leaderboard {

struct HostPort {
    std::string host;
    int port = 0;

    std::string text() const { return host + ":" + std::to_string(port); }
};

class RedisPrimary {
  public:
    static RedisPrimary at(HostPort address);
    static RedisPrimary throughSentinels(std::vector<HostPort> sentinels, std::string master);

    // The primary's address: the fixed one, or the first answer of the Sentinels in their order.
    // Throws StoreError when no Sentinel answers.
    HostPort find() const;
    std::string text() const;  // for messages: the address, or the master's name and its Sentinels

  private:
    std::vector<HostPort> addresses_;  // the fixed address, or the Sentinels
    std::string master_;               // empty for a fixed address
};

}  // namespace leaderboard
