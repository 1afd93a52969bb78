#pragma once
// A thread of its own that runs the callbacks handed to it, in the order they came. The SQLite writer
// hands it each commit's replies: answering a post wakes the server thread that holds its connection
// (a system call that costs about as much as the post's share of the commit), and on the writer's
// thread those wake-ups took a fifth of its time while posts queued behind it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace leaderboard {

class CallbackThread {
  public:
    CallbackThread();
    ~CallbackThread();  // runs what was handed over, then stops
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void hand(std::function<void()> callback);  // from any thread

  private:
    void runLoop();

    std::mutex mutex_;
    std::condition_variable handed_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace leaderboard
