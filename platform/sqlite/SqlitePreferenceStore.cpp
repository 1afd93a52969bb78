#include "platform/sqlite/SqlitePreferenceStore.h"

#include "platform/base/Log.h"
#include "platform/sqlite/PreferenceDatabase.h"

#include <algorithm>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxDamagedCopies = 1000;  // "<file>.damaged-1" ... before the store gives up renaming

bool existsAtAll(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// SQLite's companion files, which belong to whichever database file sits at their base name.
constexpr std::string_view kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, CommitListener committed)
    : file_(std::move(file)), committed_(std::move(committed)) {
    open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    commit();
}

void SqlitePreferenceStore::open() {
    const bool existed = existsAtAll(file_);
    std::error_code error;
    if (!existed && file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);

    PreferenceDatabase::Opened opened = PreferenceDatabase::open(file_, table_);
    if (opened.outcome == PreferenceDatabase::OpenOutcome::Busy) {
        return useMemoryOnly("it is locked by another program (" + opened.reason + ")");
    }
    if (opened.outcome == PreferenceDatabase::OpenOutcome::Unreadable) {
        if (!existed) return useMemoryOnly("it cannot be created (" + opened.reason + ")");
        if (!moveAside(opened.reason)) return;
        opened = PreferenceDatabase::open(file_, table_);
        if (!opened.database) return useMemoryOnly("a new file cannot be created (" + opened.reason + ")");
    }
    database_ = std::move(opened.database);
}

bool SqlitePreferenceStore::moveAside(const std::string& reason) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const fs::path target = withSuffix(file_, ".damaged-" + std::to_string(n));
        if (existsAtAll(target)) continue;
        std::error_code error;
        fs::rename(file_, target, error);
        if (error) break;
        for (std::string_view suffix : kCompanionSuffixes) {
            if (existsAtAll(withSuffix(file_, suffix))) {
                fs::rename(withSuffix(file_, suffix), withSuffix(target, suffix), error);
            }
        }
        log::error("Preferences: '" + file_.string() + "' is not a readable save file (" + reason +
                   "); moved it to '" + target.string() + "' and starting with no saved preferences");
        return true;
    }
    useMemoryOnly("it is not a readable save file (" + reason + ") and cannot be moved aside");
    return false;
}

void SqlitePreferenceStore::useMemoryOnly(const std::string& why) {
    log::error("Preferences: cannot use '" + file_.string() + "': " + why +
               "; preferences of this run will not be saved");
}

void SqlitePreferenceStore::written(std::string_view key) {
    if (!database_) return;
    if (dirty_.empty()) pendingSeconds_ = 0.0;
    if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.push_back(key);
}

void SqlitePreferenceStore::flush() {
    commit();
}

void SqlitePreferenceStore::tick(double realSeconds) {
    if (dirty_.empty()) return;
    pendingSeconds_ += std::max(0.0, realSeconds);
    if (pendingSeconds_ >= kCommitDelaySeconds) commit();
}

void SqlitePreferenceStore::commit() {
    if (dirty_.empty() || !database_) return;
    std::string error;
    if (database_->commit(dirty_, table_, error)) {
        dirty_.clear();
        if (commitFailing_) log::info("Preferences: saving to '" + file_.string() + "' works again");
        commitFailing_ = false;
        if (committed_) committed_();
        return;
    }
    pendingSeconds_ = 0.0;  // try again after another delay rather than every frame
    if (!commitFailing_) {
        log::error("Preferences: saving to '" + file_.string() + "' failed (" + error + "); will retry");
    }
    commitFailing_ = true;
}

}  // namespace engine
