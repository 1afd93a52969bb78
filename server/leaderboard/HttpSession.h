#pragma once
// One client connection of LeaderboardHttpServer, driven by the server's event loop threads.
//
// A session waits for the first byte of a request (at most Limits::idleTime), then for the whole
// request line and headers (at most Limits::requestTime from that byte and Limits::requestBytes in
// all), hands the request to the handler, writes the reply (at most Limits::writeTime) and starts
// over, for at most Limits::requestsPerConnection requests. Past a bound, or after any reply from
// 400 up, it closes: a refusal first stops writing and reads what the client still sends for a
// moment, so that the client sees the refusal instead of a reset connection.
//
// Waiting costs no thread, nor does a post waiting for the store: the handler answers it later, from
// the store's thread. All of a session's work runs on its loop's one thread, so it never runs on two
// threads at once.
#include "leaderboard/ConnectionLimits.h"
#include "leaderboard/HttpContext.h"
#include "leaderboard/LateReplies.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <memory>
#include <optional>
#include <string>

namespace leaderboard {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    // The socket's executor is one loop run by one thread (LeaderboardHttpServer.h); `lateReplies`
    // carries to that loop.
    HttpSession(boost::asio::ip::tcp::socket socket, ConnectionLimits::Ticket ticket, HttpContext& context,
                LateReplies& lateReplies, std::string clientAddress);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    void start();
    // From any thread: a session waiting for a request closes now, one answering closes once its
    // reply is written.
    void stop();

  private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::empty_body>;
    using Error = boost::beast::error_code;

    void awaitRequest();
    void readHead();
    void onHead(const Error& error);
    void answer();
    void respond(Reply reply);
    void refuseUnreadable(const Error& error);
    void write(Reply reply, bool keepAlive);
    void onWritten(const Error& error, bool keepAlive);
    void lingerAndClose();
    void discardUntilClosed();

    boost::beast::tcp_stream stream_;
    ConnectionLimits::Ticket ticket_;
    HttpContext& context_;
    LateReplies& lateReplies_;
    std::string clientAddress_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    std::size_t served_ = 0;    // requests answered on this connection
    std::size_t lingered_ = 0;  // bytes read and dropped after a refusal
    bool waiting_ = true;       // for a request's bytes (not answering one): stop() may close at once
    HttpContext::Clock::time_point started_;  // of the request being answered
    std::string head_;                        // the reply's status line and headers while they are written
    Reply reply_;                             // the reply's body while it is written
    char discard_[4096];
};

}  // namespace leaderboard
