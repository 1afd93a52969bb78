/*
 * Runs a redis-sentinel child process for a test and asks it about the primary it watches. The
 * constructor writes the configuration into the object's own folder, starts the process on it and
 * returns only when the Sentinel answers PING and lists enough replicas. After that, primaryPort()
 * asks over a new connection each time, so its answer follows a failover.
 */
#include "RedisSentinel.h"

#include "RedisServer.h"
#include "leaderboard/RedisConnection.h"
#include "leaderboard/StoreError.h"

#include <hiredis/hiredis.h>

#include <fstream>
#include <stdexcept>
#include <thread>

namespace leaderboard::test {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartupWait = 20s;

// A StoreError counts as 0 replicas, so the constructor's loop simply polls again while the
// Sentinel is still coming up.
std::size_t replicasSeen(int port, const std::string& master) {
    try {
        RedisConnection sentinel("127.0.0.1", port);
        const RedisConnection::Reply replicas = sentinel.run({"SENTINEL", "replicas", master});
        return replicas->type == REDIS_REPLY_ARRAY ? replicas->elements : 0;
    } catch (const StoreError&) {
        return 0;
    }
}

}  // namespace

RedisSentinel::RedisSentinel(int primaryPort, const std::string& master, std::size_t replicas)
    : master_(master) {
    port_ = freeLoopbackPort();
    const auto file = folder_.path() / "sentinel.conf";  // the Sentinel rewrites it as it learns
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // process below opens the file.
    std::ofstream(file) << "port " << port_ << "\nbind 127.0.0.1\ndir " << folder_.path().string()
                        << "\nlogfile " << (folder_.path() / "sentinel.log").string() << "\nsentinel monitor "
                        << master << " 127.0.0.1 " << primaryPort << " 1\nsentinel down-after-milliseconds "
                        << master << " " << kDownAfter.count() << "\nsentinel failover-timeout " << master
                        << " 2000\n";
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"redis-sentinel", file.string()},
                                              folder_.path() / "sentinel.stderr");
    const auto deadline = std::chrono::steady_clock::now() + kStartupWait;
    // A Sentinel that exits early ends the wait at once instead of using up the deadline.
    while (process_->running() && std::chrono::steady_clock::now() < deadline) {
        if (answersPing(port_) && replicasSeen(port_, master_) >= replicas) return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error(
        "redis-sentinel did not start or see the replicas (scripts/install-deps installs it)");
}

int RedisSentinel::primaryPort() const {
    RedisConnection sentinel("127.0.0.1", port_);
    const RedisConnection::Reply primary = sentinel.run({"SENTINEL", "get-master-addr-by-name", master_});
    // The answer is a pair of host and port, both as text. Anything else, such as a nil reply for
    // an unknown master name, gives -1.
    if (primary->type != REDIS_REPLY_ARRAY || primary->elements != 2) return -1;
    return std::stoi(std::string(primary->element[1]->str, primary->element[1]->len));
}

}  // namespace leaderboard::test
