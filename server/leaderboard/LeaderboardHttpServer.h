#pragma once
// The service on HTTP/1.1, event-driven on Boost.Asio, requests read by Boost.Beast's parser.
//
// A few threads run every connection (HttpSession.h), each thread an event loop of its own with the
// connections given to it in turn as they come: a loop shared by many threads woke them for one
// another's events, and on a busy machine those wake-ups cost more than the requests. A connection
// holds its thread only while the handler answers its request, never while it waits for bytes or for
// the store, so a client that trickles a header byte at a time or holds connections open idle costs a
// socket, not a worker. The bounds:
// - the request line and headers must arrive whole within HttpLimits::requestTime and requestBytes;
// - connections in all and from one client address (ConnectionLimits): one over either is refused
//   as it is accepted, with a short 503 and no byte of it read;
// - a kept-alive connection waits idleTime for its next request, and a reply is written within
//   writeTime.
// Each request goes to the handler whole (LeaderboardService::handle in the service); this class only
// carries it, bounds it and logs it.
#include "leaderboard/ConnectionLimits.h"
#include "leaderboard/HttpContext.h"
#include "leaderboard/LateReplies.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <boost/asio/executor_work_guard.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace leaderboard {

class LeaderboardHttpServer {
  public:
    struct Settings {
        std::size_t threads = 16;
        HttpLimits limits;
        ConnectionLimits::Bounds connections;
        ServiceMetrics* metrics = nullptr;  // where requests are counted, if anywhere
    };

    LeaderboardHttpServer(HttpContext::Handler handler, RequestLog& log, Settings settings);
    ~LeaderboardHttpServer();
    LeaderboardHttpServer(const LeaderboardHttpServer&) = delete;
    LeaderboardHttpServer& operator=(const LeaderboardHttpServer&) = delete;

    // Binds to host:port (port 0: any free port) and starts listening; the port bound, or -1.
    int bind(const std::string& host, int port);
    bool serve();  // answers requests until stop(); false if it could not start
    // From any thread, before or during serve(): serve() returns once the requests being answered
    // have their replies.
    void stop();

    ServiceMetrics::Connections connections() const { return {connections_.open(), refused_}; }

  private:
    struct Loop {
        boost::asio::io_context context{1};  // run by one thread
        LateReplies lateReplies{context};
    };

    static std::vector<std::unique_ptr<Loop>> makeLoops(std::size_t count);
    void accept();
    void onAccepted(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    void refuse(boost::asio::ip::tcp::socket& socket);
    void stopOnLoop();

    Settings settings_;
    HttpContext context_;
    ConnectionLimits connections_;
    std::vector<std::unique_ptr<Loop>> loops_;  // the first also accepts
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> running_;
    std::size_t nextLoop_ = 0;  // the loop of the next connection
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptPause_;  // after running out of descriptors
    std::atomic<std::size_t> refused_{0};
    bool bound_ = false;
};

}  // namespace leaderboard
