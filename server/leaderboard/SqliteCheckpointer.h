#pragma once
// Copies the write-ahead log back into the SQLite board file from a thread of its own, so the writer
// never does it. Left to SQLite, the connection whose commit brings the log past 1000 pages copies
// them and syncs the file before it answers; with posts queued behind the writer, every one of them
// would wait for that sync. A passive checkpoint here takes no lock that the writer or the readers
// need: it copies what no reader still uses, and the writer starts the log over once it all has been.
#include "leaderboard/SqliteConnection.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace leaderboard {

class SqliteCheckpointer {
  public:
    // Often, so that little is left for the writer when it starts the log over (SqliteWriter.h).
    static constexpr std::chrono::milliseconds kInterval{50};

    explicit SqliteCheckpointer(const std::filesystem::path& file);  // throws StoreError
    ~SqliteCheckpointer();                                           // one last checkpoint, then stops
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  private:
    void checkpointLoop();

    SqliteConnection connection_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace leaderboard
