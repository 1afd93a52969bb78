#pragma once
// The service's log: a line when it starts and at most one line per request, on standard error.
//
//   2025-06-01T10:00:00.123Z GET ranking 200 0.21ms
//   2025-06-01T10:00:00.456Z GET post 503 2.00ms sqlite: step failed: disk I/O error
//   2025-06-01T10:00:00.789Z GET post 422 0.30ms implausible rise refused
//
// A line never shows the request's target, which holds access codes, nor a player's name: only the
// method, what the request was (RequestKind), the status, the time to answer and, when the store
// failed, its reason (StoreError messages hold no codes). Lines are written whole, under a mutex.
#include "leaderboard/Reply.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace leaderboard {

class RequestLog {
  public:
    enum class Detail {
        EveryRequest,
        FailuresOnly,  // status 500 and above (the store or the service in trouble), refused rises
    };

    struct Entry {
        std::string_view method;  // as the client sent it: only well-known methods are shown
        RequestKind kind = RequestKind::Refused;
        int status = 0;
        std::chrono::microseconds elapsed{0};
        std::string_view failure;
    };

    RequestLog(std::FILE* out, Detail detail);

    void request(const Entry& entry);
    void note(std::string_view message);  // start-up and shut-down lines

  private:
    void writeLine(const std::string& line);

    std::FILE* out_;
    Detail detail_;
    std::mutex mutex_;
};

}  // namespace leaderboard
