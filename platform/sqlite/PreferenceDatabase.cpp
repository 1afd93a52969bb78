#include "platform/sqlite/PreferenceDatabase.h"

#include "platform/sqlite/SaveJournal.h"
#include "platform/sqlite/SaveSchema.h"
#include "platform/sqlite/Statement.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <thread>

namespace engine {

namespace {

constexpr const char* kCreateTable = "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
// A file that another program keeps locked is waited for this long when the store opens it (before the
// first frame), and for this long by each commit, off the frame; the format's optional steps at open
// (the log's start, the version) wait only a moment, and are done by a later open if they meet a lock.
constexpr int kOpenBusyMilliseconds = 3000;
constexpr int kOptionalStepBusyMilliseconds = 50;
constexpr auto kCommitBusyPoll = std::chrono::milliseconds(2);
constexpr int kCommitBusyPolls = 500;  // a second

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
constexpr int kMostSkips = 64;  // damaged stretches of the table stepped over while reading it

// Whether a file that is there holds nothing yet or starts as every SQLite database does. Anything
// else is some other file, which SQLite would take for an empty database and overwrite.
bool mayBeSaveFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // absent: SQLite creates it
    std::string start(kSqliteHeader.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return in.gcount() == 0 || start == kSqliteHeader;
}

// SQL in the file must never run: no triggers, no views, no functions the schema asks for.
void distrustTheFile(sqlite3* handle) {
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

}  // namespace

PreferenceDatabase::Opened PreferenceDatabase::open(const std::filesystem::path& file,
                                                    PreferenceTable& into) {
    if (!mayBeSaveFile(file)) return {nullptr, OpenOutcome::Unreadable, "it is not an SQLite database"};
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<PreferenceDatabase> database(
        new PreferenceDatabase(handle));  // closes even a failed open
    if (code != SQLITE_OK) {
        return {nullptr, isBusy(code) ? OpenOutcome::Busy : OpenOutcome::Unreadable,
                "cannot open it: " + database->lastError()};
    }
    distrustTheFile(handle);
    sqlite3_busy_timeout(handle, kOpenBusyMilliseconds);

    Opened opened = database->read(into);
    if (opened.outcome == OpenOutcome::Ready && !database->prepareWriting()) {
        opened = {nullptr, OpenOutcome::Unreadable, "cannot prepare writing: " + database->lastError()};
    }
    if (opened.outcome == OpenOutcome::Busy || opened.outcome == OpenOutcome::Unreadable)
        into = PreferenceTable{};
    if (opened.outcome != OpenOutcome::Ready) return opened;
    database->useWriteAheadLog();
    sqlite3_busy_handler(handle, waitForLock, nullptr);
    return {std::move(database), OpenOutcome::Ready, {}};
}

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : {upsert_, begin_, commit_, rollback_}) sqlite3_finalize(statement);
    sqlite3_close_v2(handle_);
}

bool PreferenceDatabase::prepareWriting() {
    const auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr) == SQLITE_OK;
    };
    return prepare(kUpsert, upsert_) && prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) &&
           prepare("ROLLBACK", rollback_);
}

int PreferenceDatabase::waitForLock(void*, int timesWaited) {
    if (timesWaited >= kCommitBusyPolls) return 0;
    std::this_thread::sleep_for(kCommitBusyPoll);  // a lock let go of is taken within this
    return 1;
}

std::filesystem::path PreferenceDatabase::file() const {
    const char* name = sqlite3_db_filename(handle_, "main");
    return name ? std::filesystem::path(name) : std::filesystem::path();
}

void PreferenceDatabase::useWriteAheadLog() {
    // In the write-ahead log a commit is an append to the log that the system keeps even if the process
    // dies a moment later; with synchronous = NORMAL and no automatic checkpoint it never waits for the
    // disk: the store's own thread syncs the log (WalSyncer). A power cut can lose the last second of
    // commits, never the file. Writing the format's version now starts the log (its header is synced
    // once, here at open, instead of in the game's first commit). If another program keeps the switch
    // from happening, the rollback journal that stays in use is just as safe, only slower. The browser
    // keeps that journal (SaveJournal.h).
    sqlite3_busy_timeout(handle_, kOptionalStepBusyMilliseconds);
    if constexpr (kSaveUsesWriteAheadLog) {
        execute("PRAGMA journal_mode = WAL");
        execute("PRAGMA wal_autocheckpoint = 0");
    }
    execute("PRAGMA synchronous = NORMAL");
    execute("PRAGMA user_version = 1");
    sqlite3_busy_timeout(handle_, kOpenBusyMilliseconds);
}

PreferenceDatabase::Opened PreferenceDatabase::read(PreferenceTable& into) {
    Opened checked = checkIntegrity();
    if (checked.outcome == OpenOutcome::Busy || checked.outcome == OpenOutcome::Unreadable) return checked;
    const SaveSchema schema = inspectSaveSchema(handle_);
    if (schema == SaveSchema::Unlisted) {
        return {nullptr, isBusy(sqlite3_errcode(handle_)) ? OpenOutcome::Busy : OpenOutcome::Damaged,
                "cannot list what it holds: " + lastError()};
    }
    if (schema == SaveSchema::Empty) {  // a new file, or one that died before its table was made
        useWriteAheadLog();             // first, so that making the table needs no journal of its own
        if (execute(kCreateTable)) return {nullptr, OpenOutcome::Ready, {}};
        return {nullptr, OpenOutcome::Unreadable, "cannot create the table: " + lastError()};
    }
    if (schema == SaveSchema::Foreign) {
        return {nullptr, OpenOutcome::Unreadable,
                "it has no table preferences(key TEXT PRIMARY KEY NOT NULL, value)"};
    }
    const Salvage salvage = load(into);
    if (checked.outcome == OpenOutcome::Damaged) return checked;
    if (schema == SaveSchema::OursAndMore) {
        return {nullptr, OpenOutcome::Damaged,
                "it holds schema objects besides the preferences table and its index"};
    }
    if (salvage.unreadable > 0) {
        return {nullptr, OpenOutcome::Damaged, "parts of its table cannot be read: " + salvage.error};
    }
    if (salvage.changed > 0) {
        return {nullptr, OpenOutcome::Damaged,
                std::to_string(salvage.changed) + " value(s) are neither a 32-bit whole number nor text"};
    }
    return {nullptr, OpenOutcome::Ready, {}};
}

PreferenceDatabase::Opened PreferenceDatabase::checkIntegrity() {
    // The full check, indexes included: a damaged key index would let the next write add a second row
    // for a key. The file is a few pages, so it costs about a millisecond.
    Statement integrity(handle_, "PRAGMA integrity_check(1)");
    const int code = integrity.step();
    if (isBusy(code) || isBusy(sqlite3_errcode(handle_))) {
        return {nullptr, OpenOutcome::Busy, "it is locked: " + lastError()};
    }
    if ((sqlite3_errcode(handle_) & 0xff) == SQLITE_NOTADB) {
        return {nullptr, OpenOutcome::Unreadable, "not an SQLite database: " + lastError()};
    }
    if (code != SQLITE_ROW || integrity.text(0) != "ok") {
        return {nullptr, OpenOutcome::Damaged, "it failed SQLite's integrity check"};
    }
    return {nullptr, OpenOutcome::Ready, {}};
}

namespace {

// Reads one row into the table as the number or text it plainly is; false when its value could not be
// kept as it was (dropped, or a fraction cut to its whole part). NULL is no value: the key is absent.
bool keepRow(const Statement& row, PreferenceTable& into) {
    if (row.type(1) != SQLITE_TEXT) return false;
    const std::string_view key = row.text(1);
    switch (row.type(2)) {
        case SQLITE_NULL:
            return true;
        case SQLITE_TEXT:
            into.set(key, std::string(row.text(2)));
            return true;
        case SQLITE_INTEGER: {
            const std::int64_t number = row.integer(2);
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                return false;
            into.set(key, static_cast<std::int32_t>(number));
            return true;
        }
        case SQLITE_FLOAT: {
            const double number = std::trunc(row.real(2));
            if (!(number >= std::numeric_limits<std::int32_t>::min() &&
                  number <= std::numeric_limits<std::int32_t>::max()))
                return false;
            into.set(key, static_cast<std::int32_t>(number));
            return number == row.real(2);
        }
        default:  // a BLOB
            return false;
    }
}

}  // namespace

PreferenceDatabase::Salvage PreferenceDatabase::load(PreferenceTable& into) {
    // In the table's own order and past its index, which may be the damaged part; a stretch that cannot
    // be read is stepped over (further each time), so every row that still reads back is kept.
    Statement rows(handle_,
                   "SELECT rowid, key, value FROM preferences NOT INDEXED WHERE rowid > ?1 ORDER BY rowid");
    Salvage salvage;
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    std::int64_t skip = 1;
    rows.restartWith(after);
    for (int skips = 0; skips <= kMostSkips;) {
        const int code = rows.step();
        if (code == SQLITE_ROW) {
            after = rows.integer(0);
            skip = 1;
            if (!keepRow(rows, into)) ++salvage.changed;
            continue;
        }
        if (code == SQLITE_DONE) break;
        ++salvage.unreadable;
        if (salvage.error.empty()) salvage.error = lastError();
        ++skips;
        if (after > std::numeric_limits<std::int64_t>::max() - skip) break;
        after += skip;
        skip *= 2;
        rows.restartWith(after);
    }
    return salvage;
}

PreferenceDatabase::CommitOutcome PreferenceDatabase::commit(const std::vector<Write>& writes,
                                                             std::string& error) {
    if (!run(begin_)) return failed(error);
    for (const Write& write : writes) {
        if (!writeOne(write.key, *write.value, error)) {
            const CommitOutcome outcome = failed(error);
            run(rollback_);
            return outcome;
        }
    }
    if (!run(commit_)) {
        const CommitOutcome outcome = failed(error);
        if (sqlite3_get_autocommit(handle_) == 0) run(rollback_);
        return outcome;
    }
    return CommitOutcome::Written;
}

PreferenceDatabase::CommitOutcome PreferenceDatabase::failed(std::string& error) const {
    error = lastError();
    return isBusy(sqlite3_errcode(handle_)) ? CommitOutcome::Busy : CommitOutcome::Failed;
}

bool PreferenceDatabase::run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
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
