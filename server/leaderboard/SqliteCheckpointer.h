#pragma once
// Copies the write-ahead log back into the SQLite board file from a thread of its own, so the writer
// never does it. Left to SQLite, the connection whose commit brings the log past 1000 pages copies
// them and syncs the file before it answers; with posts queued behind the writer, every one of them
// would wait for that sync. A passive checkpoint here takes no lock that the writer or the readers
// need: it copies what no reader still uses.
//
// The log must also start over now and then, and SQLite starts it over only when a writer begins a
// transaction with all of the log copied. A writer that keeps committing never gives a checkpoint
// that moment: under a steady load of posts the log grew past a gigabyte against a file of 50 MB,
// every page read searched its index, and posts got slower round after round. So once the log holds
// kRestartPages and the checkpoints have copied all but a little of it, the last copy runs on the
// writer's thread between two of its transactions (`betweenTransactions`), and the writer's next
// transaction starts the log over. The writer waits only for that little.
//
// That little must be little indeed: the last copy also syncs the board file, and the writer waits for
// it. Toward a last copy, checkpoints run back to back, each copying what the writer committed during
// the one before, until one copies at most kLastCopyPages; the writer then waits for that copy and the
// sync, 15 to 50 ms on a board of a million players. No amount of steps makes that sync small: the
// writer dirties the board file's pages about as fast as the disk syncs them. So the log starts over
// seldom, once it holds kRestartPages (every 12 s or so at a steady 50,000 posts a second): with a
// quarter of that, every three seconds, wrk counted the posts those waits held up as a slowest
// hundredth of 10 to 20 ms in most rounds. A long log costs disk space, not reads: a reader looks a
// page up only in the part not yet copied.
//
// Nothing else syncs the board file. A checkpoint syncs the log before it copies from it, which is
// what makes a commit durable; the board file needs to be on the disk only before the log starts over
// and its pages may be written again. Syncing the board file after every checkpoint as well wrote
// each of its pages to the disk several times a second, a whole 4 KiB page of the disk for each 1 KiB
// page copied: 330 MB/s at 50,000 posts a second against 90 MB/s without.
#include "leaderboard/SqliteConnection.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace leaderboard {

class SqliteCheckpointer {
  public:
    using BetweenTransactions = std::function<void(std::function<void()>)>;  // runs it, and returns then

    static constexpr std::chrono::milliseconds kInterval{50};      // between checkpoints of a quiet log
    static constexpr std::chrono::milliseconds kBusyInterval{10};  // while the log grows
    static constexpr std::size_t kRestartPages = 1048576;          // 1 GiB of log
    static constexpr std::size_t kLastCopyPages = 512;             // what the writer may wait for
    static constexpr std::size_t kMostSteps = 32;  // back to back toward it; then it runs anyway
    static constexpr std::chrono::milliseconds kLastCopyEvery{1000};  // at most so often

    SqliteCheckpointer(const std::filesystem::path& file, BetweenTransactions betweenTransactions);
    ~SqliteCheckpointer();  // one last checkpoint, then stops
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  private:
    void checkpointLoop();

    SqliteConnection connection_;
    BetweenTransactions betweenTransactions_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace leaderboard
