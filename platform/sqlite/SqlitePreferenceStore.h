#pragma once
// The save file: preferences in an SQLite database, one table
//   preferences(key TEXT PRIMARY KEY NOT NULL, value)
// with integers stored as INTEGER and strings as TEXT.
//
// All values are loaded into memory when the store opens; reads never touch the file. Writes are
// collected and committed together in one transaction by flush(), by tick() at the end of a frame that
// asked for it (commitAtEndOfFrame) or once they have waited kCommitDelaySeconds, and by the destructor.
// SQLite's write-ahead log keeps the file whole if the process dies at any moment, and a commit reaches
// the system (so outlives a killed process) before it returns, without waiting for the disk: the log
// is synced by the store's own thread about a second later (WalSyncer). A commit that
// fails is retried on the next schedule.
//
// A missing file (and its folders) is created. A file that is not a save file, or one that is damaged
// (it fails SQLite's integrity check, holds schema objects besides its table and index, or values that
// had to be dropped), is renamed to "<file>.damaged-<n>" beside it, never deleted, with one logged line
// naming both paths, and the store starts in a new file with every entry that still read back. A path
// that is not a file (a folder) is never moved. A file locked by another program is left alone, and so is
// any file that cannot be replaced: then the store keeps its values in memory only and says so in the log.
// A save file in use by another game (see SaveFileLock) is not opened either, and not logged: the caller
// asks inUseByAnotherGame() and tells the player.
//
// Where the file system itself needs telling that a file changed (the browser's storage, which is
// copied to IndexedDB only when asked), the listener given at construction hears of every commit that
// wrote, after the log's own step (WalSyncer) and with the store's lock held: it must not call back.
#include "platform/sqlite/SaveFileLock.h"
#include "platform/sqlite/WalSyncer.h"
#include "platform/storage/TablePreferenceStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class PreferenceDatabase;

class SqlitePreferenceStore final : public TablePreferenceStore {
  public:
    static constexpr double kCommitDelaySeconds = 0.5;  // real seconds a write waits for its commit

    using CommitListener = std::function<void()>;

    explicit SqlitePreferenceStore(std::filesystem::path file, CommitListener committed = {});
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void flush() override;
    void commitAtEndOfFrame() override;
    void tick(double realSeconds) override;

    // False when the store could not open or create its file and keeps its values in memory only.
    bool isPersistent() const { return database_ != nullptr; }
    // True when another running game holds the file: the store keeps its values in memory only.
    bool inUseByAnotherGame() const { return inUseByAnotherGame_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void open();
    void replace(const std::string& reason);
    void use(std::unique_ptr<PreferenceDatabase> database);
    std::optional<std::filesystem::path> moveAside();
    void useMemoryOnly(const std::string& why);
    void written(std::string_view storedKey) override;
    void commit();  // with mutex_ held

    std::filesystem::path file_;
    CommitListener committed_;
    SaveFileLock lock_;  // declared before database_, so it is let go of after the database
    std::unique_ptr<PreferenceDatabase> database_;
    std::unique_ptr<WalSyncer> syncer_;  // with database_; ends before it
    bool inUseByAnotherGame_ = false;
    bool commitDue_ = false;               // a write of this frame asked to be committed at its end
    std::vector<std::string_view> dirty_;  // keys written since the last commit; views into table_
    double pendingSeconds_ = 0.0;          // real time the oldest uncommitted write has waited
    bool commitFailing_ = false;           // the last commit failed and was logged
};

}  // namespace engine
