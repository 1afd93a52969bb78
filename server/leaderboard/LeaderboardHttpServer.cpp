#include "leaderboard/LeaderboardHttpServer.h"

#include <sys/socket.h>  // Required for: listen, setsockopt, shutdown
#include <unistd.h>      // Required for: close

namespace leaderboard {

namespace {

// cpp-httplib listens with a backlog of 5, built into the library; with thousands of players each
// opening a connection per request, a burst would have its SYNs dropped and wait a second to retry.
constexpr int kListenBacklog = 1024;

// What the service made of the request a worker is serving, for the log line and the decision to
// keep the connection. The library calls the routing hook and the logger on the worker's own
// thread, inside one process_request(), so a thread-local record ties the two together.
struct RequestRecord {
    BoundedConnection::Clock::time_point start = BoundedConnection::Clock::now();
    RequestKind kind = RequestKind::Refused;
    std::string failure;
    int status = 0;  // 0 until a reply was written
};

thread_local RequestRecord* currentRecord = nullptr;

bool declaresBody(const httplib::Request& request) {
    if (request.has_header("Transfer-Encoding")) return true;
    return request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0";
}

}  // namespace

LeaderboardHttpServer::LeaderboardHttpServer(const LeaderboardService& service, RequestLog& log,
                                             Settings settings)
    : service_(service), log_(log), settings_(settings) {
    const std::size_t threads = settings_.threads;
    new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The library's default also sets SO_REUSEPORT, which lets a second service bind the same port and
    // quietly take half its connections; a port in use should be an error instead.
    set_socket_options([](socket_t socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    set_tcp_nodelay(true);  // a reply is two writes (headers, body); Nagle would hold the second one
    // Only for the Keep-Alive header the library writes; serveConnection() enforces both.
    set_keep_alive_max_count(settings_.requestsPerConnection);
    set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(settings_.limits.idleTime).count());
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return answer(request, response);
    });
    set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logged(request, response);
    });
    // The library's default would send the exception's text in a header.
    set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error\n", "text/plain; charset=utf-8");
    });
}

LeaderboardHttpServer::~LeaderboardHttpServer() {
    closeListening();
}

int LeaderboardHttpServer::bind(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return -1;
    listening_ = svr_sock_;
    ::listen(listening_, kListenBacklog);  // on a listening socket, listen() again only resizes the queue
    return bound;
}

bool LeaderboardHttpServer::serve() {
    const bool served = listen_after_bind();
    closeListening();
    return served;
}

// Unlike the library's stop(), this works before serve() has started, so a signal that comes while
// the service starts is not lost: serve() then returns at once. And it only shuts the listening
// socket down, which wakes the thread waiting on it; that thread closes it, so no other thread can
// be handed the same descriptor number while the first still waits on it.
void LeaderboardHttpServer::stop() {
    const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
    if (socket != INVALID_SOCKET) ::shutdown(socket, SHUT_RDWR);
}

void LeaderboardHttpServer::closeListening() {
    if (listening_ != INVALID_SOCKET) ::close(listening_);
    listening_ = INVALID_SOCKET;
}

httplib::Server::HandlerResponse LeaderboardHttpServer::answer(const httplib::Request& request,
                                                               httplib::Response& response) const {
    const std::string origin = request.get_header_value("Origin");
    Reply reply = service_.handle({request.method, request.target, origin, declaresBody(request)});
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.status >= 400) response.set_header("Connection", "close");
    if (reply.status != 204) response.set_content(std::move(reply.body), "text/plain; charset=utf-8");
    if (currentRecord != nullptr) {
        currentRecord->kind = reply.kind;
        currentRecord->failure = std::move(reply.failure);
    }
    return HandlerResponse::Handled;
}

// Called for every reply written, the library's own refusals (malformed request, 414) included.
void LeaderboardHttpServer::logged(const httplib::Request& request, const httplib::Response& response) const {
    RequestRecord fallback;
    RequestRecord& record = currentRecord != nullptr ? *currentRecord : fallback;
    record.status = response.status;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(BoundedConnection::Clock::now() - record.start);
    log_.request({request.method, record.kind, record.status, elapsed, record.failure});
}

// Replaces the library's connection loop, to read through BoundedConnection. Runs on a worker.
bool LeaderboardHttpServer::process_and_close_socket(socket_t socket) {
    BoundedConnection connection(socket, settings_.limits);
    const bool served = serveConnection(connection);
    connection.lingerAndClose();
    return served;
}

bool LeaderboardHttpServer::serveConnection(BoundedConnection& connection) {
    const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
    for (std::size_t served = 0; served < settings_.requestsPerConnection; ++served) {
        if (!connection.awaitRequest(stopping)) return true;
        RequestRecord record;
        currentRecord = &record;
        bool clientCloses = false;
        const bool last = served + 1 == settings_.requestsPerConnection;
        const bool written = process_request(connection, last, clientCloses, nullptr);
        currentRecord = nullptr;
        if (!written) return false;
        if (clientCloses || record.status == 0 || record.status >= 400) return true;
    }
    return true;
}

}  // namespace leaderboard
