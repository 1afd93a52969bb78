#pragma once
// The service on HTTP/1.1, through cpp-httplib, with a fixed pool of worker threads.
//
// A worker serves one connection at a time, for as long as the client keeps it alive (at most
// Settings::requestsPerConnection requests, Limits::idleTime between two), so the thread count is
// also how many connections are served at once; more wait in the queue. Each request goes to
// LeaderboardService whole: this class only carries it, bounds it (BoundedConnection), logs it
// (RequestLog) and closes the connection after a refused one (any status from 400), so a client
// that sent something odd starts again clean.
#include "leaderboard/BoundedConnection.h"
#include "leaderboard/LeaderboardService.h"
#include "leaderboard/RequestLog.h"

#include <httplib.h>

#include <string>

namespace leaderboard {

class LeaderboardHttpServer final : private httplib::Server {
  public:
    struct Settings {
        std::size_t threads = 64;
        std::size_t requestsPerConnection = 1000;
        BoundedConnection::Limits limits;
    };

    LeaderboardHttpServer(const LeaderboardService& service, RequestLog& log, Settings settings);
    ~LeaderboardHttpServer() override;
    LeaderboardHttpServer(const LeaderboardHttpServer&) = delete;
    LeaderboardHttpServer& operator=(const LeaderboardHttpServer&) = delete;

    // Binds to host:port (port 0: any free port) and starts listening; the port bound, or -1.
    int bind(const std::string& host, int port);
    bool serve();  // answers requests until stop(); false if it could not start
    // From any thread, before or during serve(): serve() returns once the workers have finished the
    // requests they are answering.
    void stop();

  private:
    HandlerResponse answer(const httplib::Request& request, httplib::Response& response) const;
    void logged(const httplib::Request& request, const httplib::Response& response) const;
    bool process_and_close_socket(socket_t socket) override;
    bool serveConnection(BoundedConnection& connection);
    void closeListening();

    const LeaderboardService& service_;
    RequestLog& log_;
    Settings settings_;
    socket_t listening_ = INVALID_SOCKET;  // the socket bound, closed once serve() is over
};

}  // namespace leaderboard
