#pragma once
// Commits the store's writes to the save file off the frame. The frame's side only copies the values it
// hands over (take(), between frames or at a flush, so that every write of an event goes in together)
// and never waits for the disk nor for another program's lock: the commit runs on the committer's own
// thread, which waits for a locked file (a second per attempt) and tries again, at once after a lock
// and half a second after any other failure, with the newest value of every key, until it is written.
// It says once in the log that saving waits or fails, and once that it works again. Closing waits up to
// kCloseWaitSeconds for what is still to be written and logs what could not be.
//
// Taking a key's value allocates nothing unless the key is new to the file (the keys the file holds
// get their room at the start) or its value is a text longer than any it held before.
//
// The browser has no threads for the game (SaveJournal.h): there take() commits at once on the caller's
// thread, and tick() retries a failed commit half a second later.
#include "platform/sqlite/PreferenceDatabase.h"
#include "platform/sqlite/SaveJournal.h"
#include "platform/sqlite/WalSyncer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class SaveCommitter {
  public:
    static constexpr double kRetrySeconds = 0.5;      // after a failure other than a lock
    static constexpr double kCloseWaitSeconds = 5.0;  // closing waits this long for a locked file
    static constexpr std::size_t kSpareKeys = 64;     // keys a run may add to the file's before one allocates
    using CommitListener = std::function<void()>;     // hears of every commit that wrote

    // `name` is the file as the log shows it; `table` holds what the file holds (and outlives the
    // committer: take() hands over views of its keys).
    SaveCommitter(std::unique_ptr<PreferenceDatabase> database, std::string name, CommitListener committed,
                  const PreferenceTable& table);
    ~SaveCommitter();
    SaveCommitter(const SaveCommitter&) = delete;
    SaveCommitter& operator=(const SaveCommitter&) = delete;

    // Hands over the current values of `keys` (views into `table`, which outlives the committer and never
    // drops a key); the caller keeps `table` from changing during the call. `asked`: an event or a flush
    // wants these on the disk, and waitForAsked() waits for them.
    void take(const std::vector<std::string_view>& keys, const PreferenceTable& table, bool asked);
    // Waits up to `seconds` until everything taken with `asked` is written; true when it is.
    bool waitForAsked(double seconds);
    // Waits up to `seconds` until everything taken is written; true when it is.
    bool waitForAll(double seconds);
    // Between frames: the browser's retry of a failed commit.
    void tick(double realSeconds);

  private:
    struct Slot {
        std::string_view key;
        PreferenceTable::Value queued;   // the newest value handed over, when isQueued
        PreferenceTable::Value writing;  // the value being written: only the committing side touches it
        bool isQueued = false;
    };

    void run();
    void writeQueued(std::unique_lock<std::mutex>& lock);
    void landed(std::uint64_t upTo);
    void missed(PreferenceDatabase::CommitOutcome outcome, const std::string& error);
    bool waitUntilLanded(std::unique_lock<std::mutex>& lock, std::uint64_t mark, double seconds);

    std::unique_ptr<PreferenceDatabase> database_;
    const std::string name_;
    CommitListener committed_;
    std::unique_ptr<WalSyncer> syncer_;  // with the write-ahead log only

    std::mutex mutex_;               // guards everything below, never held while writing
    std::condition_variable wake_;   // something to write, or closing
    std::condition_variable saved_;  // a commit landed
    std::unordered_map<std::string_view, Slot> slots_;
    std::vector<Slot*> queued_;   // slots with a value to write
    std::vector<Slot*> writing_;  // slots of the commit under way
    std::vector<PreferenceDatabase::Write> batch_;
    std::uint64_t taken_ = 0;      // take() calls so far
    std::uint64_t askedUpTo_ = 0;  // the last take() that was asked for
    std::uint64_t landed_ = 0;     // every take() up to this one is written
    bool failing_ = false;         // the last commit failed and the log said so
    bool busy_ = false;            // ... because another program held the lock
    double sinceFailure_ = 0.0;    // the browser's wait before a retry
    bool closing_ = false;
    std::chrono::steady_clock::time_point closeDeadline_;
    std::thread thread_;  // last: starts once everything above is set
};

}  // namespace engine
