#pragma once
// Syncs the save file's write-ahead log to the disk on a thread of the store's own, about a second after
// commits. The game's connection commits with synchronous = NORMAL and no automatic checkpoint, so a
// commit only appends to the log, which the system keeps even if the process is killed a moment later,
// and no commit of the game waits for the disk; this thread makes the commits outlive a power cut too,
// a second later. The log is moved into the file when the store closes, and by this thread once it has
// grown past kCheckpointBytes (hours of play).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class WalSyncer {
  public:
    static constexpr double kDelaySeconds = 1.0;               // from a commit to its sync
    static constexpr std::int64_t kCheckpointBytes = 8 << 20;  // a log this long is moved into the file

    explicit WalSyncer(std::filesystem::path file);
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // A commit has reached the log: sync it soon. Safe from any thread; never waits for the disk.
    void committed();

  private:
    void run();
    void sync();
    void checkpoint();

    const std::filesystem::path file_;
    const std::filesystem::path log_;
    int logDescriptor_ = -1;  // opened at the first sync, kept: closing would not sync anything anyway
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above is set
};

}  // namespace engine
