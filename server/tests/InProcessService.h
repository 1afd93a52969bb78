#pragma once
// The whole service (LeaderboardService behind LeaderboardHttpServer) running in the test process on
// a free loopback port, on a store the test owns. Its log goes to a file the test can read.
#include "TempFolder.h"
#include "leaderboard/LeaderboardHttpServer.h"
#include "leaderboard/LeaderboardService.h"
#include "leaderboard/RequestLog.h"

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace leaderboard::test {

class InProcessService {
  public:
    InProcessService(ScoreStore& store, LeaderboardService::Settings settings, HttpLimits limits = {});
    ~InProcessService();
    InProcessService(const InProcessService&) = delete;
    InProcessService& operator=(const InProcessService&) = delete;

    int port() const { return port_; }
    std::unique_ptr<httplib::Client> client() const;
    // Every line logged so far, once there are at least `lines` of them: a request's line is written
    // just after its reply, so it may come a moment after the client has the reply.
    std::string logText(std::size_t lines) const;

  private:
    TempFolder folder_;
    std::FILE* logFile_;  // appended to by the service, read back by logText() through a file of its own
    RequestLog log_;
    LeaderboardService service_;
    std::unique_ptr<LeaderboardHttpServer> server_;
    int port_ = -1;
    std::thread thread_;
};

// Sends `bytes` as they are on a new connection and returns everything the service answers until it
// closes the connection (or `wait` passes with nothing more, then "<still open>" is appended).
std::string exchangeRaw(int port, const std::string& bytes,
                        std::chrono::milliseconds wait = std::chrono::seconds(10));

}  // namespace leaderboard::test
