#include "platform/sqlite/PreferenceDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

constexpr const char* kCreateTable = "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
constexpr int kBusyTimeoutMilliseconds = 100;  // the frame loop waits at most this long for a lock

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement(sqlite3* handle, const char* sql) { sqlite3_prepare_v2(handle, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    std::string_view text(int column) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return chars ? std::string_view(chars, sqlite3_column_bytes(statement_, column)) : std::string_view{};
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    int type(int column) const { return sqlite3_column_type(statement_, column); }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// One row of "PRAGMA table_info": column index 1 name, 2 declared type, 3 not-null flag, 5 key position.
bool columnIs(const Statement& row, std::string_view name, std::string_view type, bool notNull, bool key) {
    return row.text(1) == name && equalsIgnoringCase(row.text(2), type) && (row.integer(3) != 0) == notNull &&
           (row.integer(5) != 0) == key;
}

}  // namespace

PreferenceDatabase::Opened PreferenceDatabase::open(const std::filesystem::path& file,
                                                    PreferenceTable& into) {
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<PreferenceDatabase> database(
        new PreferenceDatabase(handle));  // closes even a failed open
    if (code != SQLITE_OK) {
        return {nullptr, isBusy(code) ? OpenOutcome::Busy : OpenOutcome::Unreadable,
                "cannot open it: " + database->lastError()};
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);

    std::string reason = database->checkSchema();
    if (reason.empty()) reason = database->load(into);
    if (reason.empty() && sqlite3_prepare_v2(handle, kUpsert, -1, &database->upsert_, nullptr) != SQLITE_OK) {
        reason = "cannot prepare writing: " + database->lastError();
    }
    if (reason.empty()) database->useWriteAheadLog();
    if (!reason.empty()) {
        const bool busy = isBusy(sqlite3_errcode(handle));
        into = PreferenceTable{};
        return {nullptr, busy ? OpenOutcome::Busy : OpenOutcome::Unreadable, reason};
    }
    return {std::move(database), OpenOutcome::Ready, {}};
}

PreferenceDatabase::~PreferenceDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(handle_);
}

void PreferenceDatabase::useWriteAheadLog() {
    // A commit then costs one sync of the log instead of several of the file and its journal, and
    // still survives a crash or power loss at any moment. If another program keeps the switch from
    // happening, the rollback journal that stays in use is just as safe, only slower.
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = FULL");
}

std::string PreferenceDatabase::checkSchema() {
    Statement integrity(handle_, "PRAGMA quick_check");
    if (integrity.step() != SQLITE_ROW) return "not an SQLite database: " + lastError();
    if (integrity.text(0) != "ok") return "it failed SQLite's integrity check";

    Statement tables(handle_, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    if (tables.step() != SQLITE_ROW) return "cannot list its tables: " + lastError();
    if (tables.integer(0) == 0) {  // a new file, or one that died before its table was made
        return execute(kCreateTable) ? std::string() : "cannot create the table: " + lastError();
    }

    Statement columns(handle_, "PRAGMA table_info(preferences)");
    const bool keyColumn = columns.step() == SQLITE_ROW && columnIs(columns, "key", "TEXT", true, true);
    const bool valueColumn = columns.step() == SQLITE_ROW && columnIs(columns, "value", "", false, false);
    if (!keyColumn || !valueColumn || columns.step() != SQLITE_DONE) {
        return "it has no table preferences(key TEXT PRIMARY KEY NOT NULL, value)";
    }
    return {};
}

std::string PreferenceDatabase::load(PreferenceTable& into) {
    Statement rows(handle_, "SELECT key, value FROM preferences");
    int code = SQLITE_ROW;
    while ((code = rows.step()) == SQLITE_ROW) {
        if (rows.type(0) != SQLITE_TEXT) return "a key is not TEXT";
        const int valueType = rows.type(1);
        const std::int64_t number = rows.integer(1);
        if (valueType == SQLITE_TEXT) {
            into.set(rows.text(0), std::string(rows.text(1)));
        } else if (valueType == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
                   number <= std::numeric_limits<std::int32_t>::max()) {
            into.set(rows.text(0), static_cast<std::int32_t>(number));
        } else {
            return "a value is neither a 32-bit INTEGER nor TEXT";
        }
    }
    return code == SQLITE_DONE ? std::string() : "cannot read its entries: " + lastError();
}

bool PreferenceDatabase::commit(const std::vector<std::string_view>& keys, const PreferenceTable& table,
                                std::string& error) {
    if (!execute("BEGIN IMMEDIATE")) {
        error = lastError();
        return false;
    }
    for (std::string_view key : keys) {
        const PreferenceTable::Value* value = table.find(key);
        if (value && !writeOne(key, *value, error)) {
            execute("ROLLBACK");
            return false;
        }
    }
    if (!execute("COMMIT")) {
        error = lastError();
        if (sqlite3_get_autocommit(handle_) == 0) execute("ROLLBACK");
        return false;
    }
    return true;
}

bool PreferenceDatabase::writeOne(std::string_view key, const PreferenceTable::Value& value,
                                  std::string& error) {
    // The table owns both texts and does not change while the statement runs.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const bool written = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!written) error = lastError();
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return written;
}

bool PreferenceDatabase::execute(const char* sql) {
    return sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string PreferenceDatabase::lastError() const {
    return handle_ ? sqlite3_errmsg(handle_) : "out of memory";
}

}  // namespace engine
