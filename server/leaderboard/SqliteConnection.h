#pragma once
// One connection to the SQLite board file with its prepared statements, used by one thread at a time:
// SqliteScoreStore lends its readers out through a ConnectionPool, and SqliteWriter and
// SqliteCheckpointer each keep one of their own.
//
// The file's tables:
//   boards(id INTEGER PRIMARY KEY, write_code TEXT UNIQUE, read_code TEXT UNIQUE)
//   scores(board, name, level, raised_at, PRIMARY KEY (board, name)) WITHOUT ROWID
//     raised_at: when the level last rose, in milliseconds of the Unix epoch (RaiseRule.h); a file
//     made before it had the column gets it, at 0, when the writer opens it
//   index scores_ranking ON scores(board, level DESC, name)
// The index is the ranking itself: a board's first n lines are its first n index entries, read in
// order with no sort, and it covers every column they need.
#include "leaderboard/ScoreStore.h"
#include "leaderboard/SqliteStatement.h"

#include <chrono>
#include <filesystem>
#include <optional>

struct sqlite3;

namespace leaderboard {

class SqliteConnection {
  public:
    enum class Schema {
        Use,     // the tables exist already
        Create,  // create whatever is missing and switch the file to write-ahead logging first
    };

    SqliteConnection(const std::filesystem::path& file, Schema schema);  // throws StoreError
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // For the one writing connection: no automatic checkpoints (SqliteCheckpointer does them) and a
    // small page cache (see the .cpp).
    void tuneForWriting();
    struct LogState {
        std::size_t pages = 0;   // in the log
        std::size_t copied = 0;  // of them, in the file
    };
    // Passive: copies what it can of the log into the file; never throws (a failure reads as nothing
    // copied).
    LogState checkpoint();

    // A transaction around several changes; without one, each change commits by itself.
    void begin();  // takes the write lock at once, waiting for another process up to the busy time-out
    void commit();
    void rollback();  // never throws: it runs after a failure

    using BoardId = std::int64_t;

    bool addBoard(const BoardCodes& codes);
    std::optional<BoardId> boardOfWriteCode(std::string_view writeCode);
    struct Held {
        std::int32_t level = 0;
        std::int64_t raisedAtMs = 0;
    };
    std::optional<Held> heldBy(BoardId board, std::string_view name);  // nullopt for a new name
    // Adds the name at `level` or raises it to `level`; a name already as high is not written at all.
    void raise(BoardId board, std::string_view name, std::int32_t level, std::int64_t raisedAtMs);
    bool remove(BoardId board, std::string_view name);  // false when the board has no such name
    std::optional<BoardId> boardOfReadCode(std::string_view readCode);
    std::optional<std::vector<ScoreEntry>> ranking(std::string_view readCode, std::size_t count);

  private:
    void close();
    void execute(const char* sql);
    void prepareStatements();
    void addRaisedAtColumn();

    sqlite3* database_ = nullptr;
    std::optional<SqliteStatement> addBoard_;
    std::optional<SqliteStatement> boardOfWriteCode_;
    std::optional<SqliteStatement> heldBy_;
    std::optional<SqliteStatement> raise_;
    std::optional<SqliteStatement> remove_;
    std::optional<SqliteStatement> boardOfReadCode_;
    std::optional<SqliteStatement> ranking_;
};

}  // namespace leaderboard
