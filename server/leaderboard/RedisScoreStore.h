#pragma once
// Boards in Redis: redis://HOST:PORT. Many service processes, each with no state of its own, can share
// one Redis and so one set of boards.
//
// Keys, all under "spinshot:lb:":
//   write:<write code>       string: the board's read code
//   board:{<read code>}      string "1": the board exists (a sorted set with no members does not)
//   ranking:{<read code>}    sorted set: member = name, score = minus the level
//   raised:{<read code>}     hash: name -> when its level last rose, ms of the Unix epoch (RaiseRule.h)
// The braces are a cluster hash tag: a board's two keys live in one slot, so a ranking read sends
// its existence test and its range in one pipelined round trip.
//
// Minus the level because a sorted set orders equal scores by member ascending: ZRANGE from the
// lowest score gives the highest level first and, within a level, names ascending, the same order as
// the SQLite store. A post is one script (kPostScript in the .cpp), so the rule's test and the rise
// are one atomic step; the posts of all threads go through one RedisScriptPipeline, a round trip's
// posts to one board in one script call. The board of a write code is looked up once and then known
// (KnownBoards.h). Redis 6.2 or later, checked when the store opens.
//
// Threads: each other operation borrows a connection of its own from a pool; a connection that failed, or
// that found its server no longer the primary (READONLY), is dropped and the operation tried once on
// a new one, made to the primary as it is now (RedisPrimary.h), so the store comes back by itself
// once Redis does and follows a failover. While Redis is unreachable, every operation throws
// StoreError after the connect time-out.
#include "leaderboard/ConnectionPool.h"
#include "leaderboard/KnownBoards.h"
#include "leaderboard/RedisConnection.h"
#include "leaderboard/RedisPrimary.h"
#include "leaderboard/RedisScriptPipeline.h"
#include "leaderboard/ScoreStore.h"

#include <string>

namespace leaderboard {

class RedisScoreStore final : public ScoreStore {
  public:
    RedisScoreStore(std::string host, int port);  // connects once; throws StoreError
    // With `waitReplicas` above 0, a post is answered only once that many replicas have it (WAIT);
    // one that none or too few have within a second fails with StoreError, though the
    // primary keeps it: so no post is answered 200 that a failover to a replica could lose.
    RedisScoreStore(RedisPrimary primary, std::size_t waitReplicas);

    bool addBoard(const BoardCodes& codes) override;
    using ScoreStore::post;
    void post(std::string_view writeCode, std::string_view name, std::int32_t level, const RaiseRule& rule,
              PostDone done) override;
    RemoveOutcome removeName(std::string_view readCode, std::string_view name) override;
    // Every answered post survives a crash of Redis only with the append-only file on and written at
    // every command: Redis writes it before it replies, and syncs it always or every second
    // (appendfsync always or everysec; "no" leaves the sync to the kernel, up to half a minute).
    // Snapshots alone lose everything since the last one.
    std::optional<std::string> durabilityRisk() override;
    std::optional<std::vector<ScoreEntry>> ranking(std::string_view readCode, std::size_t count) override;

  private:
    using Lease = ConnectionPool<RedisConnection>::Lease;

    template <class Work>
    auto withConnection(Work work);
    std::unique_ptr<RedisConnection> connect();
    void checkVersion(RedisConnection& connection);
    std::optional<std::string> readCodeOf(std::string_view writeCode);

    RedisPrimary primary_;
    ConnectionPool<RedisConnection> connections_;
    KnownBoards<std::string> boards_;  // write code -> read code
    RedisScriptPipeline posts_;
};

}  // namespace leaderboard
