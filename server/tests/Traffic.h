#pragma once
// Players posting and reading against a service (or a balancer in front of several), each on a thread
// of its own, one request after another, until stop(). Every post posts a new name; the posts
// answered 200 are remembered, so that a test can look for each of them on the board afterwards.
// Failures are counted by status (0: no answer) and their times kept.
#include "leaderboard/ScoreStore.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leaderboard::test {

class Traffic {
  public:
    using Clock = std::chrono::steady_clock;

    Traffic(int port, const BoardCodes& board, int posters, int readers = 0);
    ~Traffic();
    Traffic(const Traffic&) = delete;
    Traffic& operator=(const Traffic&) = delete;

    void stop();

    std::size_t answered() const { return answered_; }  // posts answered 200
    std::size_t failed() const { return failed_; }      // requests of either kind not answered 200
    std::map<std::string, int> acknowledged() const;    // name -> level of every post answered 200
    std::map<int, std::size_t> failures() const;        // status -> requests; 0: no answer
    std::vector<Clock::time_point> failureTimes() const;
    // How many posts answered 200 the board does not show at their level or higher; -1 if no board.
    long lostFrom(ScoreStore& store) const;

    // Waits until `condition` holds, for a long while at most (never reached when all is well).
    static bool waitFor(const std::function<bool()>& condition);

  private:
    void post(int poster);
    void read();
    void failedWith(int status);

    int port_;
    BoardCodes board_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> answered_{0};
    std::atomic<std::size_t> failed_{0};
    mutable std::mutex mutex_;
    std::map<std::string, int> acknowledged_;
    std::map<int, std::size_t> failures_;
    std::vector<Clock::time_point> failureTimes_;
};

}  // namespace leaderboard::test
