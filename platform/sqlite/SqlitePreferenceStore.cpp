#include "platform/sqlite/SqlitePreferenceStore.h"

#include "platform/base/Assert.h"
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
    {
        std::lock_guard lock(mutex_);
        handOff(true);
    }
    committer_.reset();  // writes what is left; SQLite lets go of the file before the lock does
}

void SqlitePreferenceStore::open() {
    std::error_code error;
    const fs::file_type type = fs::status(file_, error).type();  // a link's file (absent for a dangling one)
    const bool existed = type != fs::file_type::not_found;
    if (existed && error) return useMemoryOnly("it cannot be looked at (" + error.message() + ")");
    if (existed && type != fs::file_type::regular) {
        return useMemoryOnly("it is not a file; it is left as it is");  // a folder is never moved
    }
    if (!existed && file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
    if (lock_.acquire(file_) == SaveFileLock::Outcome::HeldByOther) {
        inUseByAnotherGame_ = true;  // the caller says so: it decides whether this run may go on
        return;
    }

    PreferenceDatabase::Opened opened = PreferenceDatabase::open(file_, table_);
    switch (opened.outcome) {
        case PreferenceDatabase::OpenOutcome::Ready:
            use(std::move(opened.database));
            return;
        case PreferenceDatabase::OpenOutcome::Busy:
            lockedByAnotherProgram_ = opened.reason;  // the caller says so, as for another game
            return;
        case PreferenceDatabase::OpenOutcome::Unreadable:
            if (!existed) return useMemoryOnly("it cannot be created (" + opened.reason + ")");
            return replace(opened.reason);
        case PreferenceDatabase::OpenOutcome::Damaged:
            return replace(opened.reason);
    }
}

// The file is kept aside as it is; a new one starts with every entry that read back from it.
void SqlitePreferenceStore::replace(const std::string& reason) {
    const std::optional<fs::path> aside = moveAside();
    if (!aside) {
        return useMemoryOnly("it is not a readable save file (" + reason + ") and cannot be moved aside");
    }
    if (lock_.acquire(file_) == SaveFileLock::Outcome::HeldByOther) {  // another game took the new file first
        inUseByAnotherGame_ = true;
        return;
    }
    PreferenceTable fresh;
    PreferenceDatabase::Opened opened = PreferenceDatabase::open(file_, fresh);
    if (!opened.database) return useMemoryOnly("a new file cannot be created (" + opened.reason + ")");
    use(std::move(opened.database));
    std::string kept = "with no saved preferences";
    if (table_.size() > 0) {
        table_.forEach(
            [this](std::string_view key, const PreferenceTable::Value&) { dirty_.push_back(key); });
        handOff(true);
        kept = "with the " + std::to_string(table_.size()) + " entries that still read back";
    }
    log::error("Preferences: '" + file_.string() + "' is not a readable save file (" + reason +
               "); moved it to '" + aside->string() + "' and starting " + kept);
}

void SqlitePreferenceStore::use(std::unique_ptr<PreferenceDatabase> database) {
    committer_ = std::make_unique<SaveCommitter>(std::move(database), file_.string(), committed_, table_);
    dirty_.reserve(table_.size() + SaveCommitter::kSpareKeys);
}

std::optional<fs::path> SqlitePreferenceStore::moveAside() {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const fs::path target = withSuffix(file_, ".damaged-" + std::to_string(n));
        if (existsAtAll(target)) continue;
        std::error_code error;
        fs::rename(file_, target, error);
        if (error) return std::nullopt;
        for (std::string_view suffix : kCompanionSuffixes) {
            if (existsAtAll(withSuffix(file_, suffix))) {
                fs::rename(withSuffix(file_, suffix), withSuffix(target, suffix), error);
            }
        }
        return target;
    }
    return std::nullopt;
}

void SqlitePreferenceStore::useMemoryOnly(const std::string& why) {
    log::error("Preferences: cannot use '" + file_.string() + "': " + why +
               "; preferences of this run will not be saved");
}

void SqlitePreferenceStore::written(std::string_view key) {
    // dirty_ holds views, not copies: a commit reads them long after the write that made them.
    SPINSHOT_ASSERT(table_.ownsKey(key), "a written key is the table's own copy, valid as long as the table");
    if (!committer_) return;
    if (dirty_.empty()) pendingSeconds_ = 0.0;
    if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.push_back(key);
}

void SqlitePreferenceStore::flush() {
    std::lock_guard lock(mutex_);
    handOff(true);
}

void SqlitePreferenceStore::commitAtEndOfFrame() {
    std::lock_guard lock(mutex_);
    commitDue_ = true;
}

void SqlitePreferenceStore::tick(double realSeconds) {
    std::lock_guard lock(mutex_);
    if (committer_) committer_->tick(realSeconds);
    if (dirty_.empty()) return;
    pendingSeconds_ += std::max(0.0, realSeconds);
    if (commitDue_ || pendingSeconds_ >= kCommitDelaySeconds) handOff(commitDue_);
}

bool SqlitePreferenceStore::waitForAskedCommits(double seconds) {
    {
        std::lock_guard lock(mutex_);
        if (commitDue_) return false;  // asked for in a frame that has not ended
    }
    return !committer_ || committer_->waitForAsked(seconds);
}

bool SqlitePreferenceStore::waitForCommits(double seconds) {
    return !committer_ || committer_->waitForAll(seconds);
}

void SqlitePreferenceStore::handOff(bool asked) {
    commitDue_ = false;
    if (dirty_.empty() || !committer_) return;
    committer_->take(dirty_, table_, asked);
    dirty_.clear();
    pendingSeconds_ = 0.0;
}

}  // namespace engine
