#pragma once
// The service's figures in Prometheus' text format, for GET /metrics: requests by route and status, a
// latency histogram by route, store failures, and the connections open and refused. Labels are the
// route's kind (Reply.h) and the status only, so no code, name or other text a client sent ever
// shows in them.
//
// Counting is a few relaxed atomic additions per request, from any thread.
#include "leaderboard/Reply.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace leaderboard {

class ServiceMetrics {
  public:
    void request(RequestKind kind, int status, std::chrono::microseconds elapsed, bool storeFailed);

    struct Connections {
        std::size_t open = 0;
        std::size_t refused = 0;
    };
    std::string text(Connections connections) const;

  private:
    static constexpr std::size_t kKinds = 6;       // RequestKind's values
    static constexpr std::size_t kStatuses = 600;  // 100 to 599
    // Upper bounds of the latency buckets, in microseconds; a last bucket takes the rest.
    static constexpr std::array<std::int64_t, 12> kBucketBounds = {
        250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000, 1000000, 5000000};

    struct PerKind {
        std::array<std::atomic<std::uint64_t>, kStatuses> statuses{};
        std::array<std::atomic<std::uint64_t>, kBucketBounds.size() + 1> buckets{};
        std::atomic<std::uint64_t> microseconds{0};
        std::atomic<std::uint64_t> storeFailures{0};
    };

    std::array<PerKind, kKinds> kinds_{};
};

}  // namespace leaderboard
