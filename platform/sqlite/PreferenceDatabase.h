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
        Busy,        // another process holds the file locked
    };

    struct Opened {
        std::unique_ptr<PreferenceDatabase> database;  // set when the outcome is Ready
        OpenOutcome outcome = OpenOutcome::Unreadable;
        std::string reason;  // what was wrong, when not Ready; names no key or value
    };

    // Opens the file, creating it (not its folder) when absent, and loads its entries into `into`:
    // whole numbers in 32 bits as numbers (a REAL too, cut to its whole part), text as text, NULL as no
    // entry. Nothing in the file runs: triggers and views are off.
    static Opened open(const std::filesystem::path& file, PreferenceTable& into);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Writes the current values of `keys` in one transaction; on failure nothing is written and
    // `error` says why.
    bool commit(const std::vector<std::string_view>& keys, const PreferenceTable& table, std::string& error);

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
    bool execute(const char* sql);
    bool writeOne(std::string_view key, const PreferenceTable::Value& value, std::string& error);
    std::string lastError() const;

    sqlite3* handle_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
