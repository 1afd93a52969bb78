#pragma once
// The save file: preferences in an SQLite database, one table
//   preferences(key TEXT PRIMARY KEY NOT NULL, value)
// with integers stored as INTEGER and strings as TEXT.
//
// All values are loaded into memory when the store opens; reads never touch the file. Writes are
// collected and committed together in one transaction by flush(), by tick() once they have waited
// kCommitDelaySeconds, and by the destructor. SQLite's write-ahead log, synced at every commit, keeps
// the file whole if the process dies at any moment; a commit that fails is retried on the next schedule.
//
// A missing file (and its folders) is created. A file that cannot be read as this format is renamed
// to "<file>.damaged-<n>" beside it, never deleted, with one logged line naming both paths, and the
// store starts empty in a new file. A file locked by another process is left alone, and so is any
// file that cannot be replaced: then the store keeps its values in memory only and says so in the log.
//
// Where the file system itself needs telling that a file changed (the browser's storage, which is
// copied to IndexedDB only when asked), the listener given at construction hears of every commit that
// wrote.
#include "platform/storage/TablePreferenceStore.h"

#include <filesystem>
#include <functional>
#include <memory>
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
    void tick(double realSeconds) override;

    // False when the store could not open or create its file and keeps its values in memory only.
    bool isPersistent() const { return database_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void open();
    bool moveAside(const std::string& reason);
    void useMemoryOnly(const std::string& why);
    void written(std::string_view storedKey) override;
    void commit();

    std::filesystem::path file_;
    CommitListener committed_;
    std::unique_ptr<PreferenceDatabase> database_;
    std::vector<std::string_view> dirty_;  // keys written since the last commit; views into table_
    double pendingSeconds_ = 0.0;          // real time the oldest uncommitted write has waited
    bool commitFailing_ = false;           // the last commit failed and was logged
};

}  // namespace engine
