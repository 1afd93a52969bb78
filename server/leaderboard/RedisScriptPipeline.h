#pragma once
// One Redis script run for many callers on a few connections of its own, each driven by a thread of
// its own: the calls that queued up while a round trip was on its way go together in the next one
// (pipelined), so Redis reads, runs and answers them in one go instead of one round trip each, and
// the callers' threads never wait for the network. Several rounds are on their way at once
// (kConnections): on a busy machine a round trip takes a while for Redis and the thread to be woken,
// and one connection alone would make every call wait for the one before it.
//
// The calls of a round that name the same keys run as one call of the script, their arguments one
// after another, and the script answers an array of integers, one for each of them in turn: on a busy
// board that is one script run for a whole round, and Redis spent most of a single post's time
// starting the script and reading its command.
//
// A call is answered from this thread with its integer, or the StoreError it met; an error reply
// fails only the calls that ran in that script call. A connection that broke on the way, or found its
// server no longer the primary (READONLY), is dropped and the round tried once more on a new one, as
// RedisScoreStore does for its other commands: the script must therefore be safe to run twice. A new
// connection that cannot be made fails the round at once (after the connect time-out).
//
// With `waitReplicas` above 0, each round ends with WAIT: its calls are answered only once that many
// replicas have them, and fail when too few do within kWaitReplicasTimeout (the primary keeps them).
#include "leaderboard/RedisConnection.h"
#include "leaderboard/StoreError.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace leaderboard {

class RedisScriptPipeline {
  public:
    using Connect = std::function<std::unique_ptr<RedisConnection>()>;  // throws StoreError
    using Result = std::variant<long long, StoreError>;
    using Done = std::function<void(Result)>;

    static constexpr std::size_t kConnections = 4;
    static constexpr std::size_t kMostPerRound = 256;  // bounds one round's wait and memory
    static constexpr std::chrono::milliseconds kWaitReplicasTimeout{1000};

    // `script` is a constant of the program (RedisConnection keeps scripts by their address).
    RedisScriptPipeline(std::string_view script, Connect connect, std::size_t waitReplicas);
    ~RedisScriptPipeline();  // answers what is queued, then stops
    RedisScriptPipeline(const RedisScriptPipeline&) = delete;
    RedisScriptPipeline& operator=(const RedisScriptPipeline&) = delete;

    // Queues one call of the script with its keys and arguments.
    void run(std::vector<std::string> keys, std::vector<std::string> arguments, Done done);

  private:
    struct Call {
        std::string keyCount;
        std::vector<std::string> keys;
        std::vector<std::string> arguments;
        Done done;
    };
    struct Together {                      // the calls of a round that name the same keys
        RedisConnection::Command command;  // the script's key count, keys and every call's arguments
        std::vector<Call*> calls;
    };

    using Connection = std::unique_ptr<RedisConnection>;  // none until the first round, and after a break

    void roundLoop();
    void runRound(Connection& connection, std::vector<Call>& round);
    static std::vector<Together> together(std::vector<Call>& round);
    void answer(RedisConnection& connection, const redisReply& reply, const Together& group);
    std::vector<RedisConnection::Reply> attempt(Connection& connection,
                                                const std::vector<RedisConnection::Command>& calls);
    void awaitReplicas(RedisConnection& connection);

    std::string_view script_;
    Connect connect_;
    std::size_t waitReplicas_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Call> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace leaderboard
