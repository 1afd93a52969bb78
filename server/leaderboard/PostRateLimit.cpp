#include "leaderboard/PostRateLimit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace leaderboard {

namespace {

constexpr double kBurstMinutes = 1.0 / 6;  // a bucket holds ten seconds' worth of posts
constexpr double kLeastBurst = 10;         // but at least this many: a player's posts come in bursts
constexpr std::size_t kSweepEvery = 4096;  // new addresses between two sweeps of a shard

}  // namespace

PostRateLimit::PostRateLimit(std::size_t perMinute)
    : perSecond_(static_cast<double>(perMinute) / 60.0),
      burst_(std::max(kLeastBurst, static_cast<double>(perMinute) * kBurstMinutes)) {}

double PostRateLimit::refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(burst_, bucket.posts + std::max(0.0, seconds) * perSecond_);
}

bool PostRateLimit::take(std::string_view address, Clock::time_point now, std::chrono::seconds& retryAfter) {
    if (perSecond_ == 0) return true;
    Shard& shard = shards_[std::hash<std::string_view>{}(address) % kShards];
    std::lock_guard lock(shard.mutex);
    std::string key(address);
    auto found = shard.buckets.find(key);
    if (found == shard.buckets.end()) {
        if (++shard.sinceSweep >= kSweepEvery) sweep(shard, now);
        found = shard.buckets.emplace(std::move(key), Bucket{burst_, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.posts = refilled(bucket, now);
    bucket.updated = now;
    if (bucket.posts >= 1) {
        bucket.posts -= 1;
        return true;
    }
    retryAfter = std::chrono::seconds(static_cast<long>(std::ceil((1 - bucket.posts) / perSecond_)));
    return false;
}

// A full bucket is the same as none.
void PostRateLimit::sweep(Shard& shard, Clock::time_point now) {
    shard.sinceSweep = 0;
    std::erase_if(shard.buckets, [&](const auto& entry) { return refilled(entry.second, now) >= burst_; });
}

}  // namespace leaderboard
