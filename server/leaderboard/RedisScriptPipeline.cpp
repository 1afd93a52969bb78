/*
 * Gathers script calls from many threads and sends them in rounds. run() queues a call and
 * returns; each worker thread takes what is waiting, joins calls with equal keys into one command
 * and sends the round over a connection of its own. While a round is on its way new calls pile up
 * in the queue, so the rounds grow with the load. mutex_ guards the queue and stopping_ and is not
 * held during network traffic or callbacks. Each call is answered through its `done`, on a worker
 * thread.
 */
#include "leaderboard/RedisScriptPipeline.h"

#include <hiredis/hiredis.h>

#include <algorithm>

namespace leaderboard {

RedisScriptPipeline::RedisScriptPipeline(std::string_view script, Connect connect, std::size_t waitReplicas)
    : script_(script), connect_(std::move(connect)), waitReplicas_(waitReplicas) {
    // Started in the body, once script_, connect_ and waitReplicas_ are set, as the threads use
    // them.
    for (std::size_t i = 0; i < kConnections; ++i) threads_.emplace_back([this] { roundLoop(); });
}

RedisScriptPipeline::~RedisScriptPipeline() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or a worker that has just found nothing to do could miss the wake-up
        // and sleep on, and join() would never return.
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void RedisScriptPipeline::run(std::vector<std::string> keys, std::vector<std::string> arguments, Done done) {
    {
        std::lock_guard lock(mutex_);
        // Kept in the call as text because the command built later holds only views.
        std::string keyCount = std::to_string(keys.size());
        queue_.push_back({std::move(keyCount), std::move(keys), std::move(arguments), std::move(done)});
    }
    queued_.notify_one();
}

void RedisScriptPipeline::roundLoop() {
    // Opened by the first round and kept for the next ones; empty again after a round that broke
    // it.
    Connection connection;
    std::vector<Call> round;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // Stopping alone does not end the loop: calls still queued are taken and answered
            // first.
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every call is answered
            while (!queue_.empty() && round.size() < kMostPerRound) {
                round.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        runRound(connection, round);
        // Only now, since the groups and commands of the round point into its calls.
        round.clear();
    }
}

void RedisScriptPipeline::runRound(Connection& connection, std::vector<Call>& round) {
    const std::vector<Together> groups = together(round);
    std::vector<RedisConnection::Command> calls;
    calls.reserve(groups.size());
    for (const Together& group : groups) calls.push_back(group.command);
    std::vector<RedisConnection::Reply> replies;
    try {
        replies = attempt(connection, calls);
    } catch (const StoreError& error) {
        // No replies came back for the round, so every call in it gets the same error.
        for (Call& call : round) call.done(error);
        return;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) answer(*connection, *replies[i], groups[i]);
}

// A round holds a few boards at most, so a look through the groups made so far finds a call's own.
// The commands view the round's calls, which stay where they are until the round is answered.
std::vector<RedisScriptPipeline::Together> RedisScriptPipeline::together(std::vector<Call>& round) {
    std::vector<Together> groups;
    for (Call& call : round) {
        auto group = std::find_if(groups.begin(), groups.end(), [&call](const Together& made) {
            return made.calls.front()->keys == call.keys;
        });
        // The first call for a set of keys opens the group with the key count and the keys; later
        // ones add only arguments. Two posts to one board become "2", both keys and eight
        // arguments, which the script answers with two outcomes.
        if (group == groups.end()) {
            group = groups.emplace(groups.end());
            group->command.push_back(call.keyCount);
            group->command.insert(group->command.end(), call.keys.begin(), call.keys.end());
        }
        group->command.insert(group->command.end(), call.arguments.begin(), call.arguments.end());
        // Kept in the order of the arguments, so outcome i belongs to calls[i]; answer() relies on
        // it.
        group->calls.push_back(&call);
    }
    return groups;
}

void RedisScriptPipeline::answer(RedisConnection& connection, const redisReply& reply,
                                 const Together& group) {
    // Each group is checked by itself, so an error reply for one board leaves the round's other
    // boards to their own answers.
    try {
        connection.check(reply);
        if (reply.type != REDIS_REPLY_ARRAY || reply.elements != group.calls.size()) {
            throw StoreError("redis: the script answered " + std::to_string(reply.elements) +
                             " replies for " + std::to_string(group.calls.size()) + " calls");
        }
    } catch (const StoreError& error) {
        for (Call* call : group.calls) call->done(error);
        return;
    }
    for (std::size_t i = 0; i < group.calls.size(); ++i) {
        const redisReply& one = *reply.element[i];
        if (one.type == REDIS_REPLY_INTEGER) {
            group.calls[i]->done(one.integer);
        } else {
            group.calls[i]->done(StoreError("redis: the script answered a call with something not a number"));
        }
    }
}

// The round's replies, from a second connection if the first broke on the way.
std::vector<RedisConnection::Reply> RedisScriptPipeline::attempt(
    Connection& connection, const std::vector<RedisConnection::Command>& calls) {
    constexpr int kAttempts = 2;
    for (int attempt = 1;; ++attempt) {
        // Outside the try: a failure to connect ends the round at once, and the next round tries
        // to connect again.
        if (!connection) connection = connect_();
        try {
            std::vector<RedisConnection::Reply> replies = connection->runScript(script_, calls);
            // runScript() returns a READONLY error as a reply and does not throw it, so it is
            // turned into an exception here to reach the retry below.
            if (connection->broken()) throw StoreError("redis: the server is no longer the primary");
            // One WAIT covers the whole round. It must go over the connection that made the
            // writes, as Redis counts only that connection's.
            if (waitReplicas_ > 0) awaitReplicas(*connection);
            return replies;
        } catch (const StoreError&) {
            // Too few replicas leave the connection whole, so that error is not retried. After a
            // break the calls are sent again; a post that had been written already then finds its
            // own level held and is answered 0, which is no failure.
            if (!connection->broken()) throw;
            connection.reset();
            if (attempt == kAttempts) throw;
        }
    }
}

// WAIT answers how many replicas have every write of this connection so far, once that many do or
// the time-out has passed.
void RedisScriptPipeline::awaitReplicas(RedisConnection& connection) {
    // Has to stay below RedisConnection::kTimeout, or the socket would give up before WAIT
    // answers.
    const std::string timeout = std::to_string(kWaitReplicasTimeout.count());
    const RedisConnection::Reply replicas = connection.run({"WAIT", std::to_string(waitReplicas_), timeout});
    if (replicas->type != REDIS_REPLY_INTEGER || replicas->integer < static_cast<long long>(waitReplicas_)) {
        throw StoreError("redis: the posts reached " + std::to_string(replicas->integer) + " of " +
                         std::to_string(waitReplicas_) + " replicas in time");
    }
}

}  // namespace leaderboard
