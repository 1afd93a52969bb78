#include "leaderboard/RedisScriptPipeline.h"

#include <hiredis/hiredis.h>

namespace leaderboard {

RedisScriptPipeline::RedisScriptPipeline(std::string_view script, Connect connect, std::size_t waitReplicas)
    : script_(script), connect_(std::move(connect)), waitReplicas_(waitReplicas) {
    for (std::size_t i = 0; i < kConnections; ++i) threads_.emplace_back([this] { roundLoop(); });
}

RedisScriptPipeline::~RedisScriptPipeline() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void RedisScriptPipeline::run(std::vector<std::string> call, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(call), std::move(done)});
    }
    queued_.notify_one();
}

void RedisScriptPipeline::roundLoop() {
    Connection connection;
    std::vector<Call> round;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every call is answered
            while (!queue_.empty() && round.size() < kMostPerRound) {
                round.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        runRound(connection, round);
        round.clear();
    }
}

void RedisScriptPipeline::runRound(Connection& connection, std::vector<Call>& round) {
    std::vector<RedisConnection::Command> calls;
    calls.reserve(round.size());
    for (const Call& call : round) calls.emplace_back(call.words.begin(), call.words.end());
    std::vector<RedisConnection::Reply> replies;
    try {
        replies = attempt(connection, calls);
    } catch (const StoreError& error) {
        for (Call& call : round) call.done(error);
        return;
    }
    for (std::size_t i = 0; i < round.size(); ++i) {
        try {
            connection->check(*replies[i]);
        } catch (const StoreError& error) {
            round[i].done(error);
            continue;
        }
        round[i].done(std::move(replies[i]));
    }
}

// The round's replies, from a second connection if the first broke on the way.
std::vector<RedisConnection::Reply> RedisScriptPipeline::attempt(
    Connection& connection, const std::vector<RedisConnection::Command>& calls) {
    constexpr int kAttempts = 2;
    for (int attempt = 1;; ++attempt) {
        if (!connection) connection = connect_();
        try {
            std::vector<RedisConnection::Reply> replies = connection->runScript(script_, calls);
            if (connection->broken()) throw StoreError("redis: the server is no longer the primary");
            if (waitReplicas_ > 0) awaitReplicas(*connection);
            return replies;
        } catch (const StoreError&) {
            if (!connection->broken()) throw;
            connection.reset();
            if (attempt == kAttempts) throw;
        }
    }
}

// WAIT answers how many replicas have every write of this connection so far, once that many do or
// the time-out has passed.
void RedisScriptPipeline::awaitReplicas(RedisConnection& connection) {
    const std::string timeout = std::to_string(kWaitReplicasTimeout.count());
    const RedisConnection::Reply replicas = connection.run({"WAIT", std::to_string(waitReplicas_), timeout});
    if (replicas->type != REDIS_REPLY_INTEGER || replicas->integer < static_cast<long long>(waitReplicas_)) {
        throw StoreError("redis: the posts reached " + std::to_string(replicas->integer) + " of " +
                         std::to_string(waitReplicas_) + " replicas in time");
    }
}

}  // namespace leaderboard
