/*
 * Carries preference values from the frame's side to the database through one slot per key. take()
 * copies values into slots and queues them; writeQueued() swaps the queue out under the mutex,
 * commits it unlocked, and hands the result to landed() or missed(). Progress is counted in take()
 * calls, and the waits compare landed_ with such a count. With a committer thread, run() drives
 * the writes; otherwise take(), tick(), the waits and the destructor do.
 */
#include "platform/sqlite/SaveCommitter.h"

#include "platform/base/Log.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration secondsOf(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

SaveCommitter::SaveCommitter(std::unique_ptr<PreferenceDatabase> database, std::string name,
                             CommitListener committed, const PreferenceTable& table)
    : database_(std::move(database)), name_(std::move(name)), committed_(std::move(committed)) {
    // A table of 100 keys gets room for 164, so queueing slots or adding a few keys regrows no
    // container.
    const std::size_t room = table.size() + kSpareKeys;
    slots_.reserve(room);
    queued_.reserve(room);
    writing_.reserve(room);
    batch_.reserve(room);
    table.forEach([this](std::string_view key, const PreferenceTable::Value&) { slots_[key].key = key; });
    if constexpr (kSaveUsesWriteAheadLog) syncer_ = std::make_unique<WalSyncer>(database_->file());
    if constexpr (kSaveCommitsOnItsOwnThread) thread_ = std::thread([this] { run(); });
}

SaveCommitter::~SaveCommitter() {
    std::unique_lock lock(mutex_);
    closing_ = true;
    closeDeadline_ = Clock::now() + secondsOf(kCloseWaitSeconds);
    if constexpr (kSaveCommitsOnItsOwnThread) {
        // run() needs the mutex to finish, so joining while holding it would deadlock.
        lock.unlock();
        wake_.notify_one();
        thread_.join();
        lock.lock();
    } else if (!queued_.empty()) {
        writeQueued(lock);
    }
    if (!queued_.empty()) {
        log::error("Preferences: " + std::to_string(queued_.size()) + " change(s) could not be saved to '" +
                   name_ + "' before the game closed; they are lost");
    }
    lock.unlock();
    syncer_.reset();  // the log's last sync, before SQLite moves the log into the file
    database_.reset();
}

void SaveCommitter::take(const std::vector<std::string_view>& keys, const PreferenceTable& table,
                         bool asked) {
    if (keys.empty()) return;
    std::unique_lock lock(mutex_);
    for (std::string_view key : keys) {
        const PreferenceTable::Value* value = table.find(key);
        if (!value) continue;  // keys are never removed: written keys are always there
        Slot& slot = slots_[key];
        slot.key = key;
        slot.queued = *value;  // same kind as before: no allocation, a text keeps its buffer
        // A key taken twice before a commit stays in line once, with its newest value.
        if (!slot.isQueued) {
            slot.isQueued = true;
            queued_.push_back(&slot);
        }
    }
    ++taken_;
    // If call 2 of 3 was asked for, waitForAsked() is content once landed_ reaches 2.
    if (asked) askedUpTo_ = taken_;
    if constexpr (kSaveCommitsOnItsOwnThread) {
        lock.unlock();
        wake_.notify_one();
    } else {
        writeQueued(lock);
    }
}

void SaveCommitter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queued_.empty() || closing_; });
        if (queued_.empty()) return;  // closing, with everything written
        writeQueued(lock);
        if (!failing_) continue;
        // While closing, a failure other than a lock ends the thread at once; a lock is retried
        // until an attempt ends past the deadline.
        if (closing_ && (!busy_ || Clock::now() >= closeDeadline_)) return;
        // A lock was waited for already (a second); anything else gets a pause before the next try.
        if (!busy_) wake_.wait_for(lock, secondsOf(kRetrySeconds), [this] { return closing_; });
    }
}

// With `lock` held on entry and on return; let go of while writing.
void SaveCommitter::writeQueued(std::unique_lock<std::mutex>& lock) {
    // Read before unlocking: if taken_ is 7 here and 9 after the commit, only 7 may count as
    // landed.
    const std::uint64_t upTo = taken_;
    for (Slot* slot : queued_) {
        // Swapping frees `queued` for a newer value during the commit and keeps both text buffers.
        // batch_ can point into the slot because an unordered_map never moves its elements, even
        // when take() adds a key.
        std::swap(slot->queued, slot->writing);
        slot->isQueued = false;
        writing_.push_back(slot);
        batch_.push_back({slot->key, &slot->writing});
    }
    queued_.clear();
    lock.unlock();
    std::string error;
    const PreferenceDatabase::CommitOutcome outcome = database_->commit(batch_, error);
    if (outcome == PreferenceDatabase::CommitOutcome::Written) {
        if (syncer_) syncer_->committed();
        // Runs without the mutex, on the committing thread, and before landed() wakes the waiters.
        if (committed_) committed_();
    }
    lock.lock();
    batch_.clear();
    if (outcome == PreferenceDatabase::CommitOutcome::Written) {
        landed(upTo);
    } else {
        missed(outcome, error);
    }
    writing_.clear();
}

void SaveCommitter::landed(std::uint64_t upTo) {
    landed_ = upTo;
    if (failing_) log::info("Preferences: saving to '" + name_ + "' works again");
    failing_ = false;
    busy_ = false;
    // Waiters may hold different marks, so each must check its own.
    saved_.notify_all();
}

// The values of a commit that did not happen go back in line, unless a newer value came meanwhile.
void SaveCommitter::missed(PreferenceDatabase::CommitOutcome outcome, const std::string& error) {
    for (Slot* slot : writing_) {
        // If 3 failed to be written and 5 was taken meanwhile, 5 stays in line and 3 is dropped.
        if (slot->isQueued) continue;
        std::swap(slot->queued, slot->writing);
        slot->isQueued = true;
        queued_.push_back(slot);
    }
    busy_ = outcome == PreferenceDatabase::CommitOutcome::Busy;
    sinceFailure_ = 0.0;
    // busy_ is already updated, so retries follow the latest failure while the log reports only
    // the first of a run.
    if (failing_) return;
    failing_ = true;
    log::error(busy_ ? "Preferences: saving to '" + name_ + "' waits: another program holds it locked (" +
                           error + "); trying again until it lets go"
                     : "Preferences: saving to '" + name_ + "' failed (" + error + "); will retry");
}

bool SaveCommitter::waitForAsked(double seconds) {
    std::unique_lock lock(mutex_);
    return waitUntilLanded(lock, askedUpTo_, seconds);
}

bool SaveCommitter::waitForAll(double seconds) {
    std::unique_lock lock(mutex_);
    return waitUntilLanded(lock, taken_, seconds);
}

// `mark` is a copy, so later take() calls don't prolong the wait. Without a thread this makes one
// attempt at most and ignores `seconds`.
bool SaveCommitter::waitUntilLanded(std::unique_lock<std::mutex>& lock, std::uint64_t mark, double seconds) {
    if constexpr (!kSaveCommitsOnItsOwnThread) {  // no one else would try meanwhile
        if (landed_ < mark && !queued_.empty()) writeQueued(lock);
        return landed_ >= mark;
    }
    return saved_.wait_for(lock, secondsOf(seconds), [this, mark] { return landed_ >= mark; });
}

void SaveCommitter::tick(double realSeconds) {
    if constexpr (kSaveCommitsOnItsOwnThread) return;  // the committer's thread retries on its own
    std::unique_lock lock(mutex_);
    if (!failing_ || queued_.empty()) return;
    // Ticks of 0.2 s reach the limit on the third; another failure resets the sum in missed().
    sinceFailure_ += realSeconds;
    if (sinceFailure_ >= kRetrySeconds) writeQueued(lock);
}

}  // namespace engine
