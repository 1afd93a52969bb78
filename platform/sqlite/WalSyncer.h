#pragma once
// Syncs the save file's write-ahead log to the disk on a thread of the store's own, about a second after
// commits. The game's connection commits with synchronous = NORMAL and no automatic checkpoint, so a
// commit only appends to the log, which the system keeps even if the process is killed a moment later,
// and no commit of the game waits for the disk; this thread makes the commits outlive a power cut too,
// a second later. The log is moved into the file when the store closes, and by this thread once it has
// grown past kCheckpointBytes (hours of play).
//
// The browser build has no threads (they need a cross-origin isolated page) and no disk: its files live
// in the page's memory until they are copied to IndexedDB after the commit. There committed() moves the
// log into the file at once, so that each copy holds a small file and an empty log.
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

    // Whether the syncing runs on a thread of its own (everywhere but the browser).
    static constexpr bool kOwnThread =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif

    explicit WalSyncer(std::filesystem::path file);
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // A commit has reached the log: sync it soon. Safe from any thread; never waits for the disk.
    void committed();

  private:
    void run();
    void sync();
    void checkpoint(int mode);

    const std::filesystem::path file_;
    const std::filesystem::path log_;
    int logDescriptor_ = -1;  // opened at the first sync, kept: closing would not sync anything anyway
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above is set (none without kOwnThread)
};

}  // namespace engine
