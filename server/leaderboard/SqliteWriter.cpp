/*
 * Runs changes to the board file on one thread, which takes them from a queue under mutex_ and
 * commits them in batches. Each change carries what to do and whom to tell: the first runs inside
 * the transaction, the second after it has ended, with the failure or null. Callers either wait on
 * a promise that the second part fulfils, or hand in a callback and go on. Work for between two
 * transactions passes through the same queue, so it keeps its place among the changes.
 */
#include "leaderboard/SqliteWriter.h"

#include "leaderboard/StoreError.h"

#include <future>
#include <memory>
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
        // Set under the mutex, or the writer could test its wait condition just before and then
        // sleep through the notification.
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

void SqliteWriter::enqueue(Change change) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(change));
    }
    queued_.notify_one();
}

// Queues `work` and waits until the transaction holding it has committed; its result, or its failure.
template <class Work>
auto SqliteWriter::inTransaction(Work work) {
    std::optional<decltype(work(connection_))> result;
    // Shared with the callback: the replies' thread may still be inside set_value when get() returns.
    const auto committed = std::make_shared<std::promise<void>>();
    std::future<void> done = committed->get_future();
    Change change;
    change.apply = [&result, &work](SqliteConnection& connection) { result = work(connection); };
    change.committed = [committed](const StoreError* failure) {
        if (failure) {
            committed->set_exception(std::make_exception_ptr(*failure));
        } else {
            committed->set_value();
        }
    };
    enqueue(std::move(change));
    // Rethrows the StoreError of a failed transaction, so `result` is read only after a commit,
    // when `work` has certainly filled it.
    done.get();  // the caller's `result` and `work` outlive the change: it waits here for it
    return *result;
}

bool SqliteWriter::addBoard(const BoardCodes& codes) {
    return inTransaction([&codes](SqliteConnection& connection) { return connection.addBoard(codes); });
}

void SqliteWriter::raise(SqliteConnection::BoardId board, std::string_view name, std::int32_t level,
                         const RaiseRule& rule, ScoreStore::PostDone done) {
    // Shared by the two callbacks below. It stays Kept both when the level is raised and when the
    // name is as high already.
    const auto outcome = std::make_shared<ScoreStore::PostOutcome>(ScoreStore::PostOutcome::Kept);
    Change change;
    // The name is copied because the caller's view may be gone by the time the writer gets here.
    change.apply = [board, name = std::string(name), level, rule, outcome](SqliteConnection& connection) {
        // Sees changes made earlier in the same transaction: with 50 and then 40 queued for a new
        // name, the second finds 50 and writes nothing.
        const std::optional<SqliteConnection::Held> held = connection.heldBy(board, name);
        if (held && held->level >= level) return;
        if (held && !rule.allows(held->level, held->raisedAtMs, level)) {
            *outcome = ScoreStore::PostOutcome::Implausible;
            return;
        }
        connection.raise(board, name, level, rule.nowMs);
    };
    change.committed = [outcome, done = std::move(done)](const StoreError* failure) {
        if (failure) {
            done(*failure);
        } else {
            done(*outcome);
        }
    };
    enqueue(std::move(change));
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
            // With 600 changes queued, the first round takes 512 and the next 88. With two
            // changes, work to run alone and one more change, there are three rounds, in that
            // order.
            do {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            } while (!alone && !queue_.empty() && !queue_.front().alone &&
                     batch.size() < kMostPerTransaction);
        }
        if (batch.front().alone) {
            // The mutex is released here, so posts can still queue up, but this thread commits
            // none of them until the work returns.
            batch.front().alone();
            batch.front().committed(nullptr);
        } else {
            commit(batch);
        }
        batch.clear();
    }
}

// Waits until the writer's thread has run `work`; at once when the writer is stopping.
void SqliteWriter::betweenTransactions(std::function<void()> work) {
    const auto ran = std::make_shared<std::promise<void>>();
    std::future<void> done = ran->get_future();
    Change change;
    change.alone = std::move(work);
    change.committed = [ran](const StoreError*) { ran->set_value(); };
    {
        std::lock_guard lock(mutex_);
        // Tested under the same lock as the push: once stopping, the loop may have ended, and
        // done.get() would wait for ever. Work queued earlier is still run, as the loop ends only
        // on an empty queue.
        if (stopping_) return;
        queue_.push_back(std::move(change));
    }
    queued_.notify_one();
    done.get();
}

void SqliteWriter::commit(std::vector<Change>& batch) {
    std::optional<StoreError> failure;
    try {
        connection_.begin();
        // The first change to throw ends the loop; the rest of the batch is not tried and shares
        // its failure.
        for (Change& change : batch) change.apply(connection_);
        connection_.commit();
    } catch (const StoreError& error) {
        failure = error;
    } catch (const std::exception& error) {  // must not end the writer thread either
        failure = StoreError(std::string("sqlite: ") + error.what());
    }
    // Also reached when begin() itself failed; SQLite then refuses the ROLLBACK, and rollback()
    // ignores that.
    if (failure) connection_.rollback();
    // The closure owns the changes and a copy of the failure, since it may run after this call has
    // returned. The pointer a callback gets is good only during that callback.
    replies_.hand([changes = std::move(batch), failure] {
        for (const Change& change : changes) change.committed(failure ? &*failure : nullptr);
    });
}

}  // namespace leaderboard
