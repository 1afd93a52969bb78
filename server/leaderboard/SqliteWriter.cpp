#include "leaderboard/SqliteWriter.h"

#include "leaderboard/StoreError.h"

#include <optional>

namespace leaderboard {

SqliteWriter::SqliteWriter(const std::filesystem::path& file)
    : connection_(file, SqliteConnection::Schema::Create),
      checkpointer_(file, [this](std::function<void()> work) { betweenTransactions(std::move(work)); }),
      thread_([this] { writeLoop(); }) {
    connection_.tuneForWriting();
}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

// Queues `work` and waits until the transaction holding it has committed; its result, or its failure.
template <class Work>
auto SqliteWriter::inTransaction(Work work) {
    std::optional<decltype(work(connection_))> result;
    Change change;
    change.apply = [&result, &work](SqliteConnection& connection) { result = work(connection); };
    std::future<void> committed = change.committed.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(change));
    }
    queued_.notify_one();
    committed.get();  // the caller's `result` and `work` outlive the change: it waits here for it
    return *result;
}

bool SqliteWriter::addBoard(const BoardCodes& codes) {
    return inTransaction([&codes](SqliteConnection& connection) { return connection.addBoard(codes); });
}

ScoreStore::PostOutcome SqliteWriter::raise(SqliteConnection::BoardId board, std::string_view name,
                                            std::int32_t level, const RaiseRule& rule) {
    return inTransaction([&](SqliteConnection& connection) {
        const std::optional<SqliteConnection::Held> held = connection.heldBy(board, name);
        if (held && held->level >= level) return ScoreStore::PostOutcome::Kept;
        if (held && !rule.allows(held->level, held->raisedAtMs, level))
            return ScoreStore::PostOutcome::Implausible;
        connection.raise(board, name, level, rule.nowMs);
        return ScoreStore::PostOutcome::Kept;
    });
}

bool SqliteWriter::remove(SqliteConnection::BoardId board, std::string_view name) {
    return inTransaction([&](SqliteConnection& connection) { return connection.remove(board, name); });
}

void SqliteWriter::writeLoop() {
    std::vector<Change> batch;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything queued is committed
            // Work to run alone goes by itself; changes, up to the next such work, go together.
            const bool alone = static_cast<bool>(queue_.front().alone);
            do {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            } while (!alone && !queue_.empty() && !queue_.front().alone &&
                     batch.size() < kMostPerTransaction);
        }
        if (batch.front().alone) {
            batch.front().alone();
            batch.front().committed.set_value();
        } else {
            commit(batch);
        }
        batch.clear();
    }
}

// Waits until the writer's thread has run `work`; at once when the writer is stopping.
void SqliteWriter::betweenTransactions(std::function<void()> work) {
    Change change;
    change.alone = std::move(work);
    std::future<void> done = change.committed.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(change));
    }
    queued_.notify_one();
    done.get();
}

void SqliteWriter::commit(std::vector<Change>& batch) {
    try {
        connection_.begin();
        for (Change& change : batch) change.apply(connection_);
        connection_.commit();
    } catch (...) {  // a StoreError most likely; anything else must not end the writer thread either
        connection_.rollback();
        const std::exception_ptr failure = std::current_exception();
        for (Change& change : batch) change.committed.set_exception(failure);
        return;
    }
    for (Change& change : batch) change.committed.set_value();
}

}  // namespace leaderboard
