#include "leaderboard/LeaderboardHttpServer.h"

#include "leaderboard/HttpSession.h"

#include <boost/asio/post.hpp>

#include <sys/socket.h>  // Required for: send, MSG_DONTWAIT

#include <algorithm>
#include <thread>
#include <vector>

namespace leaderboard {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

constexpr int kListenBacklog = 4096;
constexpr auto kAcceptPause = 50ms;  // out of descriptors: wait for some to close instead of spinning
constexpr std::string_view kRefusal =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 21\r\n"
    "Retry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\n";

// An IPv4 client reached through an IPv6 socket counts as its IPv4 address.
std::string addressText(const tcp::endpoint& endpoint) {
    asio::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

}  // namespace

LeaderboardHttpServer::LeaderboardHttpServer(HttpContext::Handler handler, RequestLog& log, Settings settings)
    : settings_(settings),
      context_(std::move(handler), log, settings.limits, settings.metrics),
      connections_(settings.connections),
      loops_(makeLoops(settings.threads)),
      acceptor_(loops_.front()->context),
      acceptPause_(loops_.front()->context) {}

LeaderboardHttpServer::~LeaderboardHttpServer() = default;

std::vector<std::unique_ptr<LeaderboardHttpServer::Loop>> LeaderboardHttpServer::makeLoops(
    std::size_t count) {
    std::vector<std::unique_ptr<Loop>> loops;
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i)
        loops.push_back(std::make_unique<Loop>());
    return loops;
}

int LeaderboardHttpServer::bind(const std::string& host, int port) {
    boost::system::error_code error;
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (error) return -1;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), error);
    // SO_REUSEADDR only: a port in use by another service is an error, never a shared port.
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(kListenBacklog, error);
    if (error) {
        acceptor_.close(error);
        return -1;
    }
    bound_ = true;
    return acceptor_.local_endpoint().port();
}

bool LeaderboardHttpServer::serve() {
    if (!bound_) return false;
    if (context_.stopping) return true;
    // Each loop runs until stop(), with or without connections, and then until its last reply is out.
    for (const auto& loop : loops_) running_.push_back(asio::make_work_guard(loop->context));
    accept();
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i)
        threads.emplace_back([this, i] { loops_[i]->context.run(); });
    loops_.front()->context.run();
    for (std::thread& thread : threads) thread.join();
    return true;
}

void LeaderboardHttpServer::stop() {
    context_.stopping = true;
    asio::post(acceptor_.get_executor(), [this] { stopOnLoop(); });
}

void LeaderboardHttpServer::stopOnLoop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    // Taken out under the lock and stopped after it: the last reference to a session may go here,
    // and its destructor takes the lock.
    std::vector<std::shared_ptr<HttpSession>> alive;
    {
        std::lock_guard lock(context_.sessionsMutex);
        for (auto& [session, weak] : context_.sessions) {
            if (auto strong = weak.lock()) alive.push_back(std::move(strong));
        }
    }
    for (const auto& session : alive) session->stop();
    for (auto& guard : running_) guard.reset();
}

void LeaderboardHttpServer::accept() {
    acceptor_.async_accept(loops_[nextLoop_]->context,
                           [this](const boost::system::error_code& error, tcp::socket socket) {
                               onAccepted(error, std::move(socket));
                           });
}

void LeaderboardHttpServer::onAccepted(const boost::system::error_code& error, tcp::socket socket) {
    if (context_.stopping || !acceptor_.is_open()) return;
    if (error) {  // most likely out of descriptors; the client waits in the backlog meanwhile
        acceptPause_.expires_after(kAcceptPause);
        acceptPause_.async_wait([this](const boost::system::error_code& cancelled) {
            if (!cancelled) accept();
        });
        return;
    }
    boost::system::error_code ignored;
    const tcp::endpoint peer = socket.remote_endpoint(ignored);
    std::string client = addressText(peer);
    ConnectionLimits::Ticket ticket = connections_.admit(client);
    if (!ticket) {
        refuse(socket);
    } else {
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), std::move(ticket), context_,
                                      loops_[nextLoop_]->lateReplies, std::move(client))
            ->start();
        nextLoop_ = (nextLoop_ + 1) % loops_.size();
    }
    accept();
}

// The refusal goes out without waiting: a new socket's send buffer is empty, so it fits at once.
void LeaderboardHttpServer::refuse(tcp::socket& socket) {
    ++refused_;
    ::send(socket.native_handle(), kRefusal.data(), kRefusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    boost::system::error_code ignored;
    socket.close(ignored);
}

}  // namespace leaderboard
