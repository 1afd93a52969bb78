#pragma once
// The one writer of an SQLite board file: a thread with a connection of its own that takes posts and
// new boards from a queue and commits whatever has queued up meanwhile in one transaction.
//
// Why a queue: a commit in write-ahead-log mode appends every page it changed to the log, and that,
// not the upsert, is most of what a raise costs; thirty raises in one transaction write each page they
// share once. SQLite lets one connection write at a time anyway, so nothing is lost by one thread.
//
// A post is answered only once the transaction holding it has committed: a post answered is stored.
// raise() does not wait for that, it is called back; new boards and removals wait. When a transaction
// fails, nothing of it is kept and every change in it gets the StoreError. The callbacks of a commit
// run on a CallbackThread, so that the writer goes on to the next transaction meanwhile.
//
// The log's checkpoints run on SqliteCheckpointer's thread, the last copy before the log starts over
// on this one, between two transactions (SqliteCheckpointer.h).
#include "leaderboard/CallbackThread.h"
#include "leaderboard/ScoreStore.h"
#include "leaderboard/SqliteCheckpointer.h"
#include "leaderboard/SqliteConnection.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace leaderboard {

class SqliteWriter {
  public:
    static constexpr std::size_t kMostPerTransaction = 512;  // bounds how long one commit holds the lock

    explicit SqliteWriter(const std::filesystem::path& file);  // throws StoreError
    ~SqliteWriter();                                           // commits what is queued, then stops
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    bool addBoard(const BoardCodes& codes);
    // The rule is judged again here, against the level as the writer finds it: another post may have
    // raised the name since the caller looked. `done` runs on the replies' thread after the commit.
    void raise(SqliteConnection::BoardId board, std::string_view name, std::int32_t level,
               const RaiseRule& rule, ScoreStore::PostDone done);
    bool remove(SqliteConnection::BoardId board, std::string_view name);

  private:
    struct Change {
        std::function<void(SqliteConnection&)> apply;
        std::function<void(const StoreError* failure)> committed;  // once its transaction has ended
        std::function<void()> alone;  // instead of `apply`: work run between two transactions
    };

    template <class Work>
    auto inTransaction(Work work);
    void enqueue(Change change);
    void writeLoop();
    void commit(std::vector<Change>& batch);
    void betweenTransactions(std::function<void()> work);

    SqliteConnection connection_;
    SqliteCheckpointer checkpointer_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Change> queue_;
    bool stopping_ = false;
    CallbackThread replies_;  // before the writer's thread, which hands it each commit's callbacks
    std::thread thread_;
};

}  // namespace leaderboard
