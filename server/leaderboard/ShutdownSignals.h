#pragma once
// Stops the service on SIGINT or SIGTERM. The signals are blocked in every thread (the constructor
// must run before any other thread starts, so they inherit the mask) and taken by one thread of its
// own with sigtimedwait, so the stop action runs as ordinary code instead of in a signal handler.
#include <atomic>
#include <functional>
#include <thread>

namespace leaderboard {

class ShutdownSignals {
  public:
    explicit ShutdownSignals(std::function<void()> onSignal);
    ~ShutdownSignals();  // stops waiting; the signals stay blocked
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  private:
    void wait();

    std::function<void()> onSignal_;
    std::atomic<bool> done_{false};
    std::thread waiter_;
};

}  // namespace leaderboard
