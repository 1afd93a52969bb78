#pragma once
// The save file: preferences in an SQLite database, one table
//   preferences(key TEXT PRIMARY KEY NOT NULL, value)
// with integers stored as INTEGER and strings as TEXT (a table of the same columns and key that another
// tool made is as good: SaveSchema.h).
//
// All values are loaded into memory when the store opens; reads never touch the file. Writes are
// collected and handed over together, to be committed in one transaction, by flush(), by tick() at the
// end of a frame that asked for it (commitAtEndOfFrame) or once they have waited kCommitDelaySeconds,
// and by the destructor. The commit itself happens off the frame (SaveCommitter): no frame waits for the
// disk or for another program's lock on the file, and a commit that meets one is tried again until it
// is written. waitForAskedCommits() and waitForCommits() wait for the commits, for tools and tests.
// SQLite's write-ahead log keeps the file whole if the process dies at any moment, and a commit reaches
// the system (so outlives a killed process) as soon as it is written, without waiting for the disk:
// the log is synced by a thread of its own about a second later (WalSyncer); the browser keeps the
// rollback journal instead (SaveJournal.h) and commits at once, on the game's one thread.
//
// A missing file (and its folders) is created. A file that is not a save file, or one that is damaged
// (it fails SQLite's integrity check, holds schema objects besides its table and index, or values that
// had to be dropped), is renamed to "<file>.damaged-<n>" beside it, never deleted, with one logged line
// naming both paths, and the store starts in a new file with every entry that still read back. A path
// that is not a file (a folder) is never moved, and so is any file that cannot be replaced: then the
// store keeps its values in memory only and says so in the log. Two cases are not logged, and the store
// keeps its values in memory only: a save file in use by another game (see SaveFileLock), and one that
// another program kept locked for as long as the open waits (three seconds), so that it could not be
// read; the caller asks inUseByAnotherGame() and lockedByAnotherProgram() and tells the player.
//
// Where the file system itself needs telling that a file changed (the browser's storage, which is
// copied to IndexedDB only when asked), the listener given at construction hears of every commit that
// wrote, after the log's own step (WalSyncer), on the thread that committed: it must not call back.
#include "platform/sqlite/SaveCommitter.h"
#include "platform/sqlite/SaveFileLock.h"
#include "platform/storage/TablePreferenceStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SqlitePreferenceStore final : public TablePreferenceStore {
  public:
    static constexpr double kCommitDelaySeconds = 0.5;  // real seconds a write waits for its commit

    using CommitListener = SaveCommitter::CommitListener;

    explicit SqlitePreferenceStore(std::filesystem::path file, CommitListener committed = {});
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void flush() override;
    void commitAtEndOfFrame() override;
    void tick(double realSeconds) override;
    bool waitForAskedCommits(double seconds) override;
    // Waits up to `seconds` until every write handed over so far is committed; true when it is.
    bool waitForCommits(double seconds = 5.0);

    // False when the store could not open or create its file and keeps its values in memory only.
    bool isPersistent() const { return committer_ != nullptr; }
    // True when another running game holds the file: the store keeps its values in memory only.
    bool inUseByAnotherGame() const { return inUseByAnotherGame_; }
    // SQLite's word when another program kept the file locked through the open, else "".
    const std::string& lockedByAnotherProgram() const { return lockedByAnotherProgram_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void open();
    void replace(const std::string& reason);
    void use(std::unique_ptr<PreferenceDatabase> database);
    std::optional<std::filesystem::path> moveAside();
    void useMemoryOnly(const std::string& why);
    void written(std::string_view storedKey) override;
    void handOff(bool asked);  // with mutex_ held

    std::filesystem::path file_;
    CommitListener committed_;
    SaveFileLock lock_;  // declared before committer_, so it is let go of after the database
    std::unique_ptr<SaveCommitter> committer_;
    bool inUseByAnotherGame_ = false;
    std::string lockedByAnotherProgram_;
    bool commitDue_ = false;               // a write of this frame asked to be committed at its end
    std::vector<std::string_view> dirty_;  // keys written since the last hand-over; views into table_
    double pendingSeconds_ = 0.0;          // real time the oldest write not handed over has waited
};

}  // namespace engine
