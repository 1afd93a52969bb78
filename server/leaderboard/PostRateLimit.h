#pragma once
// How many posts one client address may make: a bucket per address that holds up to `burst` posts
// and refills at `perMinute` a minute. A post finding its bucket empty is refused (429) without
// reaching the store, so one client cannot flood the board or the store with made-up posts.
//
// Many players behind one carrier's NAT share an address, so the default is generous. Buckets that
// have refilled are dropped now and then, so the table holds only the addresses posting lately.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace leaderboard {

class PostRateLimit {
  public:
    using Clock = std::chrono::system_clock;  // the service's one clock, which tests set

    explicit PostRateLimit(std::size_t perMinute);  // 0: no limit

    // Takes one post from the address's bucket; false when it is empty. `retryAfter` is then how long
    // until the next post would be taken, in whole seconds.
    bool take(std::string_view address, Clock::time_point now, std::chrono::seconds& retryAfter);

  private:
    struct Bucket {
        double posts = 0;
        Clock::time_point updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::size_t sinceSweep = 0;
    };
    static constexpr std::size_t kShards = 16;  // posts from many threads rarely wait for one lock

    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void sweep(Shard& shard, Clock::time_point now);

    double perSecond_;
    double burst_;
    Shard shards_[kShards];
};

}  // namespace leaderboard
