#pragma once
// The save file's format on SQLite: reading it whole, checking it, and committing changed keys.
// Every statement is fixed text; keys and values only ever travel as bound parameters.
#include "platform/storage/PreferenceTable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceDatabase {
  public:
    enum class OpenOutcome {
        Ready,       // opened (or created) and loaded whole
        Damaged,     // loaded as far as it reads back, but it must be replaced: it failed the integrity
                     // check, holds schema objects besides the table and its index, or values that had
                     // to be dropped or changed
        Unreadable,  // not SQLite, or not this format: nothing loaded
        Busy,        // another process held the file locked for as long as the open waits
    };

    struct Opened {
        std::unique_ptr<PreferenceDatabase> database;  // set when the outcome is Ready
        OpenOutcome outcome = OpenOutcome::Unreadable;
        std::string reason;  // what was wrong, when not Ready; names no key or value
    };

    // Opens the file, creating it (not its folder) when absent, and loads its entries into `into`:
    // whole numbers in 32 bits as numbers (a REAL too, cut to its whole part), text as text, NULL as no
    // entry. Nothing in the file runs: triggers and views are off. A file that another program keeps
    // locked is waited for, up to three seconds, before the outcome is Busy.
    static Opened open(const std::filesystem::path& file, PreferenceTable& into);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    enum class CommitOutcome {
        Written,
        Busy,    // another program held the file locked for as long as a commit waits (a second)
        Failed,  // anything else: a full disk, a file gone read-only
    };
    struct Write {
        std::string_view key;
        const PreferenceTable::Value* value;  // the caller keeps both alive and unchanged during commit()
    };

    // Writes the values in one transaction; unless Written, nothing is written and `error` says why.
    // Waits for another program's lock, up to a second: call it off the frame.
    CommitOutcome commit(const std::vector<Write>& writes, std::string& error);
    // The database file's own path, links resolved (its log sits beside it).
    std::filesystem::path file() const;

  private:
    struct Salvage {
        int changed = 0;     // rows whose value was dropped or changed
        int unreadable = 0;  // stretches of the table that could not be read
        std::string error;   // SQLite's word on the first of them
    };

    explicit PreferenceDatabase(sqlite3* handle) : handle_(handle) {}

    Opened read(PreferenceTable& into);  // database stays null: open() sets it
    Opened checkIntegrity();
    Salvage load(PreferenceTable& into);
    void useWriteAheadLog();
    bool prepareWriting();
    static int waitForLock(void*, int timesWaited);  // SQLite's busy handler for commits
    bool run(sqlite3_stmt* statement);
    CommitOutcome failed(std::string& error) const;
    bool execute(const char* sql);
    bool writeOne(std::string_view key, const PreferenceTable::Value& value, std::string& error);
    std::string lastError() const;

    sqlite3* handle_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // prepared once: a commit prepares nothing
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace engine
