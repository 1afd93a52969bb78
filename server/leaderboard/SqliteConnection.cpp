#include "leaderboard/SqliteConnection.h"

#include "leaderboard/StoreError.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace leaderboard {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;  // another process (new-board) holding the write lock

// The cache in KiB, small on purpose: SQLite walks its whole page cache at the end of every write
// transaction (the writer's profile showed half its time there with 64 MiB), and the pages it misses
// are in the kernel's cache anyway. 2 MiB took posts from 12k to 30k a second on a board of a million.
// The log file keeps its size when the log starts over (up to 2 GiB): under steady posts it is about
// 1.1 GiB by then (SqliteCheckpointer.h), and cutting it back to 64 MiB held the commit that started
// it over for 80 to 150 ms.
constexpr const char* kWriterSettings =
    "PRAGMA wal_autocheckpoint = 0;"
    "PRAGMA cache_size = -2048;"
    "PRAGMA journal_size_limit = 2147483648;";

constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS boards (
    id INTEGER PRIMARY KEY,
    write_code TEXT NOT NULL UNIQUE,
    read_code TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS scores (
    board INTEGER NOT NULL REFERENCES boards (id),
    name TEXT NOT NULL,
    level INTEGER NOT NULL,
    raised_at INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (board, name)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_ranking ON scores (board, level DESC, name);
)sql";

constexpr const char* kAddBoard = "INSERT OR IGNORE INTO boards (write_code, read_code) VALUES (?1, ?2)";

constexpr const char* kBoardOfWriteCode = "SELECT id FROM boards WHERE write_code = ?1";

constexpr const char* kHeldBy = "SELECT level, raised_at FROM scores WHERE board = ?1 AND name = ?2";

// The higher level kept in one statement, so nothing can come between reading the old level and
// writing the new one. When the name is as high already the WHERE leaves the row alone, and no page
// is written.
constexpr const char* kRaise = R"sql(
INSERT INTO scores (board, name, level, raised_at) VALUES (?1, ?2, ?3, ?4)
ON CONFLICT (board, name) DO UPDATE SET level = excluded.level, raised_at = excluded.raised_at
WHERE excluded.level > scores.level
)sql";

constexpr const char* kRemove = "DELETE FROM scores WHERE board = ?1 AND name = ?2";

constexpr const char* kBoardOfReadCode = "SELECT id FROM boards WHERE read_code = ?1";

// Names compare as bytes (SQLite's BINARY collation), the same order as a Redis sorted set's members.
constexpr const char* kRanking =
    "SELECT name, level FROM scores WHERE board = ?1 ORDER BY level DESC, name ASC LIMIT ?2";

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Schema schema) {
    // NOMUTEX: a connection is used by one thread at a time, so SQLite's own locking is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &database_, flags, nullptr) != SQLITE_OK) {
        const std::string why = database_ ? sqlite3_errmsg(database_) : "out of memory";
        sqlite3_close(database_);
        throw StoreError("sqlite: cannot open '" + file.string() + "': " + why);
    }
    try {
        sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);
        if (schema == Schema::Create) {
            // Small pages: a post changes a few rows in random places of a large table and index, and
            // every page it touches is written whole to the log, then copied back at the checkpoint.
            // With 1 KiB pages a board of a million players takes a quarter of the writing of 4 KiB
            // ones, for a tree one level deeper. Only a new, empty file takes it.
            execute("PRAGMA page_size = 1024");
            execute("PRAGMA journal_mode = WAL");  // kept in the file: every later connection uses it
            execute(kCreateSchema);
            addRaisedAtColumn();
        }
        // A commit is durable once the write-ahead log is synced at a checkpoint; a power cut may lose
        // the last posts, a crash of the process loses none. A post a player makes again is cheap.
        execute("PRAGMA synchronous = NORMAL");
        prepareStatements();
    } catch (...) {
        close();
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    close();
}

// Statements first: SQLite keeps a connection with unfinalised statements open.
void SqliteConnection::close() {
    addBoard_.reset();
    boardOfWriteCode_.reset();
    heldBy_.reset();
    raise_.reset();
    remove_.reset();
    boardOfReadCode_.reset();
    ranking_.reset();
    sqlite3_close(database_);
    database_ = nullptr;
}

void SqliteConnection::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(database_, sql, nullptr, nullptr, &message) == SQLITE_OK) return;
    const std::string why = message ? message : sqlite3_errmsg(database_);
    sqlite3_free(message);
    throw StoreError("sqlite: " + why);
}

void SqliteConnection::prepareStatements() {
    addBoard_.emplace(database_, kAddBoard);
    boardOfWriteCode_.emplace(database_, kBoardOfWriteCode);
    heldBy_.emplace(database_, kHeldBy);
    raise_.emplace(database_, kRaise);
    remove_.emplace(database_, kRemove);
    boardOfReadCode_.emplace(database_, kBoardOfReadCode);
    ranking_.emplace(database_, kRanking);
}

// A board file from before levels kept the time of their rise.
void SqliteConnection::addRaisedAtColumn() {
    sqlite3_stmt* probe = nullptr;
    const bool present = sqlite3_prepare_v2(database_, "SELECT raised_at FROM scores LIMIT 0", -1, &probe,
                                            nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!present) execute("ALTER TABLE scores ADD COLUMN raised_at INTEGER NOT NULL DEFAULT 0");
}

void SqliteConnection::tuneForWriting() {
    execute(kWriterSettings);
}

SqliteConnection::LogState SqliteConnection::checkpoint() {
    int pages = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages, &copied) !=
        SQLITE_OK) {
        return {};
    }
    return {static_cast<std::size_t>(std::max(pages, 0)), static_cast<std::size_t>(std::max(copied, 0))};
}

void SqliteConnection::begin() {
    execute("BEGIN IMMEDIATE");
}

void SqliteConnection::commit() {
    execute("COMMIT");
}

void SqliteConnection::rollback() {
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteConnection::addBoard(const BoardCodes& codes) {
    SqliteStatement::Run run(*addBoard_);
    addBoard_->bind(1, codes.writeCode).bind(2, codes.readCode).step();
    return sqlite3_changes(database_) == 1;
}

std::optional<SqliteConnection::BoardId> SqliteConnection::boardOfWriteCode(std::string_view writeCode) {
    SqliteStatement::Run run(*boardOfWriteCode_);
    if (!boardOfWriteCode_->bind(1, writeCode).step()) return std::nullopt;
    return boardOfWriteCode_->integer(0);
}

std::optional<SqliteConnection::Held> SqliteConnection::heldBy(BoardId board, std::string_view name) {
    SqliteStatement::Run run(*heldBy_);
    if (!heldBy_->bind(1, board).bind(2, name).step()) return std::nullopt;
    return Held{static_cast<std::int32_t>(heldBy_->integer(0)), heldBy_->integer(1)};
}

void SqliteConnection::raise(BoardId board, std::string_view name, std::int32_t level,
                             std::int64_t raisedAtMs) {
    SqliteStatement::Run run(*raise_);
    raise_->bind(1, board).bind(2, name).bind(3, std::int64_t{level}).bind(4, raisedAtMs).step();
}

bool SqliteConnection::remove(BoardId board, std::string_view name) {
    SqliteStatement::Run run(*remove_);
    remove_->bind(1, board).bind(2, name).step();
    return sqlite3_changes(database_) == 1;
}

std::optional<SqliteConnection::BoardId> SqliteConnection::boardOfReadCode(std::string_view readCode) {
    SqliteStatement::Run run(*boardOfReadCode_);
    if (!boardOfReadCode_->bind(1, readCode).step()) return std::nullopt;
    return boardOfReadCode_->integer(0);
}

std::optional<std::vector<ScoreEntry>> SqliteConnection::ranking(std::string_view readCode,
                                                                 std::size_t count) {
    const std::optional<BoardId> board = boardOfReadCode(readCode);
    if (!board) return std::nullopt;
    std::vector<ScoreEntry> entries;
    SqliteStatement::Run run(*ranking_);
    ranking_->bind(1, *board).bind(2, static_cast<std::int64_t>(count));
    while (ranking_->step()) {
        entries.push_back({std::string(ranking_->text(0)), static_cast<std::int32_t>(ranking_->integer(1))});
    }
    return entries;
}

}  // namespace leaderboard
