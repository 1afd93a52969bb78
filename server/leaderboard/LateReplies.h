#pragma once
// Replies that come from another thread (the store's, once a post is stored), carried to the server's
// threads in bunches. Each one handed over alone would wake a server thread, and on a busy machine the
// store's thread, which hands over a whole commit's or round trip's replies, lost most of its time to
// those wake-ups. Here the first reply of a bunch wakes one server thread; the ones that come before
// it runs join the bunch, and it writes them all.
#include <boost/asio/io_context.hpp>

#include <functional>
#include <mutex>
#include <vector>

namespace leaderboard {

class LateReplies {
  public:
    explicit LateReplies(boost::asio::io_context& loop) : loop_(loop) {}

    // From any thread: runs `work` on one of the loop's threads soon.
    void carry(std::function<void()> work);

  private:
    void runBunch();

    boost::asio::io_context& loop_;
    std::mutex mutex_;
    std::vector<std::function<void()>> bunch_;
};

}  // namespace leaderboard
