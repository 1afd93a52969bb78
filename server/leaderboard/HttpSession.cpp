/*
 * Runs one connection as a chain of asynchronous steps: awaitRequest(), readHead(), onHead(),
 * answer(), respond(), write() and onWritten(), which goes back to the start or on to
 * lingerAndClose(). Pending operations and the handler's reply callback hold a shared pointer to
 * the session. A step that returns without starting another therefore drops the last one, and
 * destruction closes the socket, leaves the context's table and gives back the ticket. waiting_
 * tells stop() whether cutting the connection short would lose a reply.
 */
#include "leaderboard/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>

#include <array>

namespace leaderboard {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

using namespace std::chrono_literals;

constexpr std::size_t kFirstRead = 4096;
constexpr auto kLingerTime = 1s;
constexpr std::size_t kLingerBytes = 1 << 20;  // read at most this much of an unwanted body

thread_local const HttpSession* answeringHere = nullptr;  // the session whose handler runs on this thread

bool declaresBody(const http::request_parser<http::empty_body>& parser) {
    if (parser.chunked()) return true;
    if (parser.get().count(http::field::transfer_encoding) > 0) return true;
    // A missing Content-Length counts as 0, so neither it nor an explicit 0 declares a body.
    return parser.content_length().value_or(0) > 0;
}

// The view points into the parser's request and ends when readHead() replaces the parser.
std::string_view methodOf(const http::request<http::empty_body>& request) {
    return {request.method_string().data(), request.method_string().size()};
}

std::string_view targetOf(const http::request<http::empty_body>& request) {
    return {request.target().data(), request.target().size()};
}

std::string headOf(const Reply& reply, bool keepAlive) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " ";
    const auto reason = http::obsolete_reason(static_cast<http::status>(reply.status));
    head.append(reason.data(), reason.size());
    head += "\r\n";
    // HTTP allows no body and no Content-Length in a 204.
    if (reply.status != 204) {
        head += "Content-Type: text/plain; charset=utf-8\r\nContent-Length: ";
        head += std::to_string(reply.bodyText().size());
        head += "\r\n";
    }
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

}  // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, ConnectionLimits::Ticket ticket, HttpContext& context,
                         LateReplies& lateReplies, std::string clientAddress)
    : stream_(std::move(socket)),
      ticket_(std::move(ticket)),
      context_(context),
      lateReplies_(lateReplies),
      clientAddress_(std::move(clientAddress)) {}

// Takes sessionsMutex, so nobody may drop the last shared pointer to a session while holding that
// mutex: it is not recursive and the thread would block on itself.
HttpSession::~HttpSession() {
    std::lock_guard lock(context_.sessionsMutex);
    context_.sessions.erase(this);
}

void HttpSession::start() {
    {
        std::lock_guard lock(context_.sessionsMutex);
        // The table holds weak pointers so that being listed does not keep a finished session
        // open. The session must already be owned by a shared_ptr here.
        context_.sessions.emplace(this, weak_from_this());
    }
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->awaitRequest(); });
}

void HttpSession::stop() {
    // Posted so that waiting_ is read on the loop's own thread. A session that is answering is
    // left alone and closes through context_.stopping, which must be set before this call or the
    // session would wait for another request.
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
        if (self->waiting_) self->stream_.cancel();
    });
}

void HttpSession::awaitRequest() {
    waiting_ = true;
    if (context_.stopping || served_ == context_.limits.requestsPerConnection) return;  // closes
    if (buffer_.size() > 0) return readHead();  // the client sent the next request with the last one
    // The first bytes are read apart from the head so that the idle bound ends, and the request
    // bound begins, when they arrive.
    stream_.expires_after(context_.limits.idleTime);
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](const Error& error, std::size_t got) {
                                if (error) return;  // closed, idle too long or stopping
                                self->buffer_.commit(got);
                                self->readHead();
                            });
}

void HttpSession::readHead() {
    started_ = HttpContext::Clock::now();
    // A Beast parser reads a single message, so each request gets a fresh one.
    parser_.emplace();
    // A longer head ends the read with an error that onHead() answers with 400.
    parser_->header_limit(static_cast<std::uint32_t>(context_.limits.requestBytes));
    stream_.expires_after(context_.limits.requestTime);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](const Error& error, std::size_t) { self->onHead(error); });
}

void HttpSession::onHead(const Error& error) {
    if (!error) return answer();
    if (error == beast::error::timeout || error == http::error::end_of_stream || error == asio::error::eof ||
        error == asio::error::operation_aborted || error == asio::error::connection_reset) {
        return;  // the client gave up, took too long or the service is stopping: nothing to answer
    }
    refuseUnreadable(error);
}

void HttpSession::refuseUnreadable(const Error&) {
    // From here stop() must not cancel the stream, or the refusal being written would be cut off.
    waiting_ = false;
    Reply reply = Reply::text(400, "malformed request\n");
    context_.answered(
        "-", reply,
        std::chrono::duration_cast<std::chrono::microseconds>(HttpContext::Clock::now() - started_));
    write(std::move(reply), false);
}

void HttpSession::answer() {
    waiting_ = false;
    // Counted before the handler runs, so respond() sees this request included: with a bound of
    // 1000, the 1000th reply finds 1000 < 1000 false and says "Connection: close".
    ++served_;
    const auto& request = parser_->get();
    const auto originField = request.find(http::field::origin);
    const std::string_view origin =
        originField == request.end()
            ? std::string_view()
            : std::string_view(originField->value().data(), originField->value().size());
    // The reply may come from another thread (the store's): then it is carried to this session's loop
    // (LateReplies.h), which counts it as work until then, so that serve() does not return before it.
    // One given while the handler runs is written at once.
    const auto loop = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
    answeringHere = this;
    try {
        context_.handler(
            {methodOf(request), targetOf(request), origin, declaresBody(*parser_), clientAddress_},
            [self = shared_from_this(), loop](Reply reply) {
                // On a store thread the marker is null or names another session, so the reply is
                // carried; writing from there would touch the stream off its loop.
                if (answeringHere == self.get()) return self->respond(std::move(reply));
                self->lateReplies_.carry(
                    [self, loop, reply = std::move(reply)]() mutable { self->respond(std::move(reply)); });
            });
    } catch (const std::exception&) {
        // Relies on the handler throwing only before it answers; otherwise a second write would
        // start over the first.
        respond(Reply::text(500, "internal error\n"));
    }
    // Cleared so that a reply arriving after the handler has returned is not taken for one given
    // inside it.
    answeringHere = nullptr;
}

void HttpSession::respond(Reply reply) {
    const auto& request = parser_->get();
    const bool keepAlive = request.keep_alive() && reply.status < 400 && !context_.stopping &&
                           served_ < context_.limits.requestsPerConnection;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(HttpContext::Clock::now() - started_);
    context_.answered(methodOf(request), reply, elapsed);
    write(std::move(reply), keepAlive);
}

void HttpSession::write(Reply reply, bool keepAlive) {
    // async_write does not copy what its buffers point to, so head and body live in members until
    // onWritten(). The body view must come from reply_, after the move.
    reply_ = std::move(reply);
    head_ = headOf(reply_, keepAlive);
    const std::string_view body = reply_.bodyText();
    const std::array<asio::const_buffer, 2> buffers{asio::buffer(head_),
                                                    asio::buffer(body.data(), body.size())};
    stream_.expires_after(context_.limits.writeTime);
    asio::async_write(stream_, buffers,
                      [self = shared_from_this(), keepAlive](const Error& error, std::size_t) {
                          self->onWritten(error, keepAlive);
                      });
}

void HttpSession::onWritten(const Error& error, bool keepAlive) {
    // Frees the body now instead of holding it while the connection idles.
    reply_ = Reply{};
    if (error) return;
    if (keepAlive) return awaitRequest();
    lingerAndClose();
}

void HttpSession::lingerAndClose() {
    Error ignored;
    // Only the sending side closes: the client sees the end of the reply while its remaining bytes
    // can still be read.
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    // Set once for the whole linger and not renewed by later reads, so a client that keeps sending
    // cannot stretch it.
    stream_.expires_after(kLingerTime);
    // Lets stop() cut the linger short, as the reply is already written.
    waiting_ = true;
    discardUntilClosed();
}

void HttpSession::discardUntilClosed() {
    stream_.async_read_some(asio::buffer(discard_),
                            [self = shared_from_this()](const Error& error, std::size_t got) {
                                if (error) return;  // closed by the client, or the linger time is over
                                self->lingered_ += got;
                                // With full reads of 4096 bytes the 256th reaches 1048576, no
                                // further read starts and the session ends.
                                if (self->lingered_ < kLingerBytes) self->discardUntilClosed();
                            });
}

}  // namespace leaderboard
