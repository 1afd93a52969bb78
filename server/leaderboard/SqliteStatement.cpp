/*
 * Prepares an SQL statement once and lets it be run many times: values are bound, rows stepped
 * through, columns read from the current row, then the run is reset for the next one. A prepare,
 * bind or step that fails goes through check(), which throws a StoreError with the connection's
 * latest message.
 */
#include "leaderboard/SqliteStatement.h"

#include "leaderboard/StoreError.h"

#include <sqlite3.h>

#include <string>

namespace leaderboard {

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : database_(database) {
    // When this throws, the destructor does not run; SQLite leaves the handle null after a failed
    // prepare, so nothing leaks.
    check(sqlite3_prepare_v3(database_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                             &statement_, nullptr),
          "prepare");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text now, so the caller's view may end before step().
    check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value), "bind");
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    check(result, "step");
    return false;
}

std::string_view SqliteStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (bytes == nullptr) return {};
    // The view points into SQLite's memory and ends with the next step() or reset().
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// SQLite's messages name tables and columns, never bound values, so they are safe to log.
void SqliteStatement::check(int result, std::string_view what) const {
    if (result == SQLITE_OK) return;
    throw StoreError("sqlite: " + std::string(what) + " failed: " + sqlite3_errmsg(database_));
}

}  // namespace leaderboard
