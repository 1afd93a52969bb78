#pragma once
// Boards in one SQLite file (the embedded default): sqlite:PATH. The file and its tables are made
// when missing; see SqliteConnection.h for the tables.
//
// Threads: each operation borrows a connection of its own from a pool, so rankings are read in
// parallel, each from its own snapshot of the write-ahead log while posts go on. SQLite lets one
// connection write at a time; writers of this process queue on a mutex instead of meeting SQLite's
// busy handler, which would make them sleep and retry. Other processes writing the same file (a
// new-board run while the service serves) wait in the busy handler, up to five seconds.
#include "leaderboard/ConnectionPool.h"
#include "leaderboard/ScoreStore.h"
#include "leaderboard/SqliteConnection.h"

#include <filesystem>
#include <mutex>

namespace leaderboard {

class SqliteScoreStore final : public ScoreStore {
  public:
    explicit SqliteScoreStore(std::filesystem::path file);  // throws StoreError

    bool addBoard(const BoardCodes& codes) override;
    PostOutcome post(std::string_view writeCode, std::string_view name, std::int32_t level) override;
    std::optional<std::vector<ScoreEntry>> ranking(std::string_view readCode, std::size_t count) override;

  private:
    std::filesystem::path file_;
    ConnectionPool<SqliteConnection> connections_;
    std::mutex writeMutex_;  // one writer of this process at a time
};

}  // namespace leaderboard
