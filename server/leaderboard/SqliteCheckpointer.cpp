#include "leaderboard/SqliteCheckpointer.h"

namespace leaderboard {

SqliteCheckpointer::SqliteCheckpointer(const std::filesystem::path& file,
                                       BetweenTransactions betweenTransactions)
    : connection_(file, SqliteConnection::Schema::Use),
      betweenTransactions_(std::move(betweenTransactions)),
      thread_([this] { checkpointLoop(); }) {}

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
    std::chrono::milliseconds wait = kInterval;
    auto lastCopyAt = std::chrono::steady_clock::now() - kLastCopyEvery;
    while (true) {
        const bool stopping = stop_.wait_for(lock, wait, [this] { return stopping_; });
        const SqliteConnection::LogState log = connection_.checkpoint();
        if (stopping) return;
        const std::size_t left = log.pages - std::min(log.copied, log.pages);
        // The log starts over only if no reader still reads from it at that moment; a last copy that
        // did not get it started over is not tried again at once, which would keep the writer waiting.
        const auto now = std::chrono::steady_clock::now();
        if (log.pages >= kRestartPages && left <= kLastCopyPages && now - lastCopyAt >= kLastCopyEvery) {
            lastCopyAt = now;
            lock.unlock();  // the writer may take a while to come to it; stopping must not wait for that
            betweenTransactions_([this] { connection_.checkpoint(); });
            lock.lock();
        }
        wait = left == 0 ? kInterval : kBusyInterval;
    }
}

}  // namespace leaderboard
