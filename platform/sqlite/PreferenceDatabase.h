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
        Ready,       // opened (or created) and loaded
        Unreadable,  // not SQLite, damaged, or not this format
        Busy,        // another process holds the file locked
    };

    struct Opened {
        std::unique_ptr<PreferenceDatabase> database;  // set when the outcome is Ready
        OpenOutcome outcome = OpenOutcome::Unreadable;
        std::string reason;  // what was wrong, when not Ready; names no key or value
    };

    // Opens the file, creating it (not its folder) when absent, and loads every entry into `into`.
    static Opened open(const std::filesystem::path& file, PreferenceTable& into);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Writes the current values of `keys` in one transaction; on failure nothing is written and
    // `error` says why.
    bool commit(const std::vector<std::string_view>& keys, const PreferenceTable& table, std::string& error);

  private:
    explicit PreferenceDatabase(sqlite3* handle) : handle_(handle) {}

    std::string checkSchema();  // empty when the file holds this format, else the reason
    std::string load(PreferenceTable& into);
    void useWriteAheadLog();
    bool execute(const char* sql);
    bool writeOne(std::string_view key, const PreferenceTable::Value& value, std::string& error);
    std::string lastError() const;

    sqlite3* handle_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
