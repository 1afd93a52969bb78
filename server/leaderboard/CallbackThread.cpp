/*
 * Runs queued callbacks on one thread. hand appends under the mutex and wakes runLoop, which swaps
 * the whole queue out and calls the batch with the mutex released, so a slow callback does not
 * block those handing over more.
 */
#include "leaderboard/CallbackThread.h"

namespace leaderboard {

// thread_ is the last member declared, so the mutex, queue and flag exist before runLoop touches
// them.
CallbackThread::CallbackThread() : thread_([this] { runLoop(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    handed_.notify_one();
    thread_.join();
}

void CallbackThread::hand(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(callback));
    }
    handed_.notify_one();
}

void CallbackThread::runLoop() {
    std::deque<std::function<void()>> running;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            handed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything handed over has run
            running.swap(queue_);
        }
        for (const std::function<void()>& callback : running) callback();
        // Without this the next swap would put the finished callbacks back into queue_, and they
        // would run again.
        running.clear();
    }
}

}  // namespace leaderboard
