#pragma once
// The service's log: a line when it starts and at most one line per request, on standard error, in
// logfmt (key=value pairs, values with spaces in double quotes), which journald, Loki, Vector and
// most log tools parse as it is:
//
//   time=2025-06-01T10:00:00.123Z method=GET route=ranking status=200 ms=0.210
//   time=2025-06-01T10:00:00.456Z method=GET route=post status=503 ms=2.000 error="sqlite: disk I/O error"
//   time=2025-06-01T10:00:00.789Z method=GET route=post status=422 ms=0.300 error="implausible rise refused"
//   time=2025-06-01T10:00:01.000Z msg="stopped"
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
