#pragma once
// What LeaderboardHttpServer shares with its sessions (HttpSession.h): the handler, the bounds, the
// log, and the sessions themselves, so that stop() can reach every one of them.
#include "leaderboard/Reply.h"
#include "leaderboard/RequestLog.h"
#include "leaderboard/ServiceMetrics.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace leaderboard {

class HttpSession;

struct HttpLimits {
    std::size_t requestBytes = 16384;              // request line and headers together
    std::chrono::milliseconds requestTime{10000};  // from the first byte of a request to its last header
    std::chrono::milliseconds idleTime{5000};      // a kept-alive connection waiting for a request
    std::chrono::milliseconds writeTime{5000};     // writing one reply
    std::size_t requestsPerConnection = 1000;
};

struct HttpContext {
    using Clock = std::chrono::steady_clock;
    // Answers a request through its Respond, exactly once; may throw only before it answers. The
    // request's views hold only until the handler returns.
    using Handler = std::function<void(const IncomingRequest&, Respond)>;

    HttpContext(Handler handler, RequestLog& log, HttpLimits limits, ServiceMetrics* metrics)
        : handler(std::move(handler)), log(log), limits(limits), metrics(metrics) {}

    // Logs and counts one answered request.
    void answered(std::string_view method, const Reply& reply, std::chrono::microseconds elapsed) {
        log.request({method, reply.kind, reply.status, elapsed, reply.failure});
        if (metrics != nullptr) {
            metrics->request(reply.kind, reply.status, elapsed,
                             reply.status == 503 && !reply.failure.empty());
        }
    }

    Handler handler;
    RequestLog& log;
    HttpLimits limits;
    ServiceMetrics* metrics;  // none: nothing counted
    std::atomic<bool> stopping{false};

    std::mutex sessionsMutex;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions;
};

}  // namespace leaderboard
