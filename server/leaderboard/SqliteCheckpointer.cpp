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
    std::size_t copiedBefore = 0;  // by the checkpoint before
    std::size_t steps = 0;         // back to back toward a last copy
    while (true) {
        const bool stopping = stop_.wait_for(lock, wait, [this] { return stopping_; });
        const SqliteConnection::LogState log = connection_.checkpoint();
        if (stopping) return;
        // After the log started over, its count of pages copied starts over.
        const std::size_t copied = log.copied >= copiedBefore ? log.copied - copiedBefore : log.copied;
        copiedBefore = log.copied;
        const std::size_t left = log.pages - std::min(log.copied, log.pages);
        // Toward a last copy, checkpoints run back to back: each copies what the writer committed
        // during the one before, less each time, until the last copy has little to do.
        // The log starts over only if no reader still reads from it at that moment; a last copy that
        // did not get it started over is not tried again at once, which would keep the writer waiting.
        const auto now = std::chrono::steady_clock::now();
        const bool due = log.pages >= kRestartPages && now - lastCopyAt >= kLastCopyEvery;
        steps = due ? steps + 1 : 0;
        if (due && ((left <= kLastCopyPages && copied <= kLastCopyPages) || steps == kMostSteps)) {
            lastCopyAt = now;
            lock.unlock();  // the writer may take a while to come to it; stopping must not wait for that
            betweenTransactions_([this] { connection_.checkpoint(); });
            lock.lock();
            continue;
        }
        wait = due ? std::chrono::milliseconds(0) : left == 0 ? kInterval : kBusyInterval;
    }
}

}  // namespace leaderboard
