/*
 * Counts requests as they are answered and writes the totals out as Prometheus text on demand.
 * request() adds to the atomic counters of one route, and text() reads the same counters without
 * stopping the writers, so a scrape may catch a request in one counter and not yet in another. The
 * connection figures are not kept here: the caller passes them in.
 */
#include "leaderboard/ServiceMetrics.h"

#include <cstdio>

namespace leaderboard {

namespace {

// Enough because each counter stands alone: no other data is read on the strength of its value.
constexpr auto kRelaxed = std::memory_order_relaxed;

// Prometheus wants base units, so 2500 microseconds become "0.0025"; %g drops trailing zeros, and
// 1000000 gives "1".
std::string seconds(std::int64_t microseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(microseconds) / 1e6);
    return text;
}

void header(std::string& text, const char* name, const char* type, const char* help) {
    text += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

void ServiceMetrics::request(RequestKind kind, int status, std::chrono::microseconds elapsed,
                             bool storeFailed) {
    PerKind& counts = kinds_[static_cast<std::size_t>(kind) % kKinds];
    // The status is itself the index, so one outside 100 to 599 is left out here, though its time
    // still counts below.
    if (status >= 100 && status < static_cast<int>(kStatuses)) counts.statuses[status].fetch_add(1, kRelaxed);
    // Finds the first bound not below the time: 300 gives index 1 (bound 500), exactly 250 stays
    // at index 0, as `le` includes its bound, and anything above 5000000 lands in the extra last
    // bucket.
    std::size_t bucket = 0;
    while (bucket < kBucketBounds.size() && elapsed.count() > kBucketBounds[bucket]) ++bucket;
    counts.buckets[bucket].fetch_add(1, kRelaxed);
    counts.microseconds.fetch_add(static_cast<std::uint64_t>(elapsed.count()), kRelaxed);
    if (storeFailed) counts.storeFailures.fetch_add(1, kRelaxed);
}

std::string ServiceMetrics::text(Connections connections) const {
    std::string text;
    header(text, "spinshot_leaderboard_requests_total", "counter", "Requests answered, by route and status.");
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        const std::string route(nameOf(static_cast<RequestKind>(kind)));
        for (std::size_t status = 100; status < kStatuses; ++status) {
            const std::uint64_t count = kinds_[kind].statuses[status].load(kRelaxed);
            // Only statuses seen so far get a line; otherwise each scrape would carry 500 for
            // every route.
            if (count == 0) continue;
            text += "spinshot_leaderboard_requests_total{route=\"" + route + "\",status=\"" +
                    std::to_string(status) + "\"} " + std::to_string(count) + "\n";
        }
    }
    header(text, "spinshot_leaderboard_request_duration_seconds", "histogram",
           "Time from a request's first byte to its answer, by route.");
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        const PerKind& counts = kinds_[kind];
        const std::string route = "route=\"" + std::string(nameOf(static_cast<RequestKind>(kind))) + "\"";
        std::uint64_t cumulative = 0;
        for (std::size_t bucket = 0; bucket <= kBucketBounds.size(); ++bucket) {
            // Each request was counted in one bucket only, while the format wants running totals:
            // stored counts 3, 2, 0 are printed as 3, 5, 5.
            cumulative += counts.buckets[bucket].load(kRelaxed);
            const std::string bound = bucket < kBucketBounds.size() ? seconds(kBucketBounds[bucket]) : "+Inf";
            text += "spinshot_leaderboard_request_duration_seconds_bucket{" + route + ",le=\"" + bound +
                    "\"} " + std::to_string(cumulative) + "\n";
        }
        text += "spinshot_leaderboard_request_duration_seconds_sum{" + route + "} " +
                seconds(static_cast<std::int64_t>(counts.microseconds.load(kRelaxed))) + "\n";
        // Taken from the running total rather than a separate counter, so it equals the +Inf
        // bucket even while requests are being counted.
        text += "spinshot_leaderboard_request_duration_seconds_count{" + route + "} " +
                std::to_string(cumulative) + "\n";
    }
    header(text, "spinshot_leaderboard_store_errors_total", "counter",
           "Requests the store failed (answered 503), by route.");
    // Zeros are printed too, so each route's series exists before its first failure.
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        text += "spinshot_leaderboard_store_errors_total{route=\"" +
                std::string(nameOf(static_cast<RequestKind>(kind))) + "\"} " +
                std::to_string(kinds_[kind].storeFailures.load(kRelaxed)) + "\n";
    }
    header(text, "spinshot_leaderboard_connections_open", "gauge", "Client connections open now.");
    text += "spinshot_leaderboard_connections_open " + std::to_string(connections.open) + "\n";
    header(text, "spinshot_leaderboard_connections_refused_total", "counter",
           "Connections refused as they came, over the bound in all or per address.");
    text += "spinshot_leaderboard_connections_refused_total " + std::to_string(connections.refused) + "\n";
    return text;
}

}  // namespace leaderboard
