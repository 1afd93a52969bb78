#pragma once
// One hiredis connection to Redis; used by one thread at a time, as hiredis contexts are not
// thread-safe (RedisScoreStore lends them out through a ConnectionPool).
//
// Commands go as argument vectors (redisCommandArgv), so a name or code is always one whole, binary
// safe argument and never parsed as part of a command. Connecting and every command wait at most
// kTimeout; after a network failure or time-out the connection is broken() and must not be used
// again. An error reply from Redis throws as well but leaves the connection usable.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace leaderboard {

class RedisConnection {
  public:
    struct FreeReply {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, FreeReply>;
    using Command = std::vector<std::string_view>;

    static constexpr std::chrono::milliseconds kTimeout{2000};

    RedisConnection(const std::string& host, int port);  // throws StoreError
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    Reply run(const Command& command);  // throws StoreError
    // EVALSHA of a script loaded once per connection, and again after Redis lost its scripts (a restart),
    // once for each call (its key count, keys and arguments), all pipelined in one round trip. Error
    // replies are returned in their places, each for its own call; check() tells them.
    std::vector<Reply> runScript(std::string_view script, const std::vector<Command>& calls);
    std::vector<Reply> runAll(const std::vector<Command>& commands);  // pipelined: one round trip
    void check(const redisReply& reply);                              // throws an error reply
    // After a network failure, or once the server refused a write as a replica (READONLY): this
    // connection no longer reaches a primary.
    bool broken() const;

  private:
    void append(const Command& command);
    Reply receive();

    const std::string& shaOf(std::string_view script);
    void noteReadOnly(const redisReply& reply);

    redisContext* context_ = nullptr;
    bool readOnly_ = false;
    std::map<const char*, std::string> loaded_;  // a script's text (a constant of the program) -> its SHA1
};

}  // namespace leaderboard
