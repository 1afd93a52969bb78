#include "leaderboard/SqliteCheckpointer.h"

namespace leaderboard {

SqliteCheckpointer::SqliteCheckpointer(const std::filesystem::path& file)
    : connection_(file, SqliteConnection::Schema::Use), thread_([this] { checkpointLoop(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
}

// A failed checkpoint is no harm (the log only grows until the next one), so it is not reported.
void SqliteCheckpointer::checkpointLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        const bool stopping = stop_.wait_for(lock, kInterval, [this] { return stopping_; });
        connection_.checkpoint();
        if (stopping) return;
    }
}

}  // namespace leaderboard
