#pragma once
// The --store argument: "sqlite:PATH" (a file, made when missing), "redis://HOST:PORT", or
// "redis-sentinel://HOST:PORT,HOST:PORT,.../MASTER" (the Redis primary that these Sentinels name
// MASTER, followed through failovers).
#include "leaderboard/RedisPrimary.h"
#include "leaderboard/ScoreStore.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

struct StoreAddress {
    enum class Kind { Sqlite, Redis, RedisSentinel };

    Kind kind = Kind::Sqlite;
    std::string path;                 // Sqlite
    std::string host;                 // Redis
    int port = 0;                     // Redis
    std::vector<HostPort> sentinels;  // RedisSentinel
    std::string master;               // RedisSentinel
    std::size_t waitReplicas = 0;     // Redis, RedisSentinel: see RedisScoreStore.h

    // nullopt, with the reason in `error`, for any other form.
    static std::optional<StoreAddress> parse(std::string_view text, std::string& error);

    std::unique_ptr<ScoreStore> open() const;  // throws StoreError
};

// "HOST:PORT" with a port from `lowestPort` to 65535; the host may be "[v6 address]". False otherwise.
bool splitHostPort(std::string_view text, std::string& host, int& port, int lowestPort);

}  // namespace leaderboard
