/*
 * Gathers work under a lock and runs it on the loop, with one posted run for each bunch.
 */
#include "leaderboard/LateReplies.h"

#include <boost/asio/post.hpp>

namespace leaderboard {

void LateReplies::carry(std::function<void()> work) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = bunch_.empty();
        bunch_.push_back(std::move(work));
    }
    if (first) boost::asio::post(loop_, [this] { runBunch(); });
}

void LateReplies::runBunch() {
    std::vector<std::function<void()>> bunch;
    {
        std::lock_guard lock(mutex_);
        // The swap leaves the shared list empty, so the next carry() posts a new run, and the work
        // runs without the lock held.
        bunch.swap(bunch_);
    }
    for (const std::function<void()>& work : bunch) work();
}

}  // namespace leaderboard
