/*
 * Waits on a thread of its own for a shutdown signal and runs the given action at most once, or
 * gives up when the object is destroyed.
 */
#include "leaderboard/ShutdownSignals.h"

#include <pthread.h>
#include <signal.h>

namespace leaderboard {

namespace {

constexpr long kPollNanoseconds = 50'000'000;  // how soon the waiter notices the destructor

sigset_t shutdownSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    const sigset_t signals = shutdownSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    waiter_ = std::thread([this] { wait(); });
}

// Join may take one poll interval, or as long as a running onSignal_ needs.
ShutdownSignals::~ShutdownSignals() {
    done_ = true;
    waiter_.join();
}

void ShutdownSignals::wait() {
    const sigset_t signals = shutdownSignals();
    const timespec interval{0, kPollNanoseconds};
    while (!done_) {
        // A time-out or an interruption gives -1, which leads back to the check of done_.
        if (sigtimedwait(&signals, nullptr, &interval) > 0) {
            onSignal_();
            return;
        }
    }
}

}  // namespace leaderboard
