#pragma once
// Boards in one SQLite file (the embedded default): sqlite:PATH. The file and its tables are made
// when missing; see SqliteConnection.h for the tables.
//
// Threads: rankings are read in parallel, each on a connection borrowed from a pool and from its own
// snapshot of the write-ahead log while posts go on. A post that would raise a level, and a new
// board, go to the one SqliteWriter, which commits them in batches; so writers of this process never meet
// SQLite's busy handler, which would make them sleep and retry. Another process writing the same file (a
// new-board run while the service serves) waits in the busy handler, up to five seconds.
#include "leaderboard/ConnectionPool.h"
#include "leaderboard/KnownBoards.h"
#include "leaderboard/ScoreStore.h"
#include "leaderboard/SqliteConnection.h"
#include "leaderboard/SqliteWriter.h"

#include <filesystem>

namespace leaderboard {

class SqliteScoreStore final : public ScoreStore {
  public:
    explicit SqliteScoreStore(std::filesystem::path file);  // throws StoreError

    bool addBoard(const BoardCodes& codes) override;
    using ScoreStore::post;
    void post(std::string_view writeCode, std::string_view name, std::int32_t level, const RaiseRule& rule,
              PostDone done) override;
    RemoveOutcome removeName(std::string_view readCode, std::string_view name) override;
    std::optional<std::vector<ScoreEntry>> ranking(std::string_view readCode, std::size_t count) override;

  private:
    // The board, and the outcome when a reader could tell it with no write.
    struct Judged {
        SqliteConnection::BoardId board = 0;
        std::optional<PostOutcome> outcome;
    };
    Judged judge(std::string_view writeCode, std::string_view name, std::int32_t level,
                 const RaiseRule& rule);

    std::filesystem::path file_;
    SqliteWriter writer_;  // first: it creates the tables the readers' statements need
    ConnectionPool<SqliteConnection> readers_;
    KnownBoards<SqliteConnection::BoardId> boards_;
};

}  // namespace leaderboard
