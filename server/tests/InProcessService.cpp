/*
 * Runs the service and its HTTP server on a thread of the test process, and gives tests ways to
 * talk to it and read its log. Requests go from the server through a lambda into service_, and log
 * lines go to a file that logText() opens again by path. On the way down the server is stopped,
 * its thread joined and the server destroyed before the log file closes, since it logs through
 * log_, which was given that file.
 */
#include "InProcessService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace leaderboard::test {

namespace {

LeaderboardHttpServer::Settings serverSettings(HttpLimits limits) {
    LeaderboardHttpServer::Settings settings;
    settings.threads = 4;
    settings.limits = limits;
    return settings;
}

int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        throw std::runtime_error("cannot connect to the service");
    }
    return socket;
}

}  // namespace

InProcessService::InProcessService(ScoreStore& store, LeaderboardService::Settings settings,
                                   HttpLimits limits)
    : logFile_(std::fopen((folder_.path() / "service.log").c_str(), "a")),
      log_(logFile_, RequestLog::Detail::EveryRequest),
      service_(store, std::move(settings)),
      server_(std::make_unique<LeaderboardHttpServer>(
          [this](const IncomingRequest& request, Respond respond) {
              service_.handle(request, std::move(respond));
          },
          log_, serverSettings(limits))) {
    // Port 0 lets the system choose a free port. It is known before the thread starts, so port()
    // is valid as soon as the constructor returns.
    port_ = server_->bind("127.0.0.1", 0);
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_->serve(); });
}

InProcessService::~InProcessService() {
    server_->stop();
    thread_.join();
    // Destroyed by hand because members otherwise go only after this body, when logFile_ is
    // already closed.
    server_.reset();
    std::fclose(logFile_);
}

std::unique_ptr<httplib::Client> InProcessService::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_read_timeout(10, 0);
    client->set_url_encode(false);  // targets go as written, escaped the way the game escapes them
    return client;
}

std::string InProcessService::logText(std::size_t lines) const {
    constexpr auto kPatience = std::chrono::seconds(10);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string text;
    // Reads the whole file afresh each round and at least once, so `lines` = 0 returns at once.
    // After 10 seconds it returns what is there, even if that is fewer lines.
    do {
        std::ifstream file(folder_.path() / "service.log", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return text;
}

std::string exchangeRaw(int port, const std::string& bytes, std::chrono::milliseconds wait) {
    const int socket = connectTo(port);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a closed connection into an error instead of a SIGPIPE that would end the test.
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the service may close before it has read everything; that is an answer too
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    while (true) {
        pollfd descriptor{socket, POLLIN, 0};
        // `wait` starts anew after each piece received, so it limits the silence and not the whole
        // exchange.
        if (poll(&descriptor, 1, static_cast<int>(wait.count())) <= 0) {
            answer += "<still open>";
            break;
        }
        char buffer[4096];
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        // A close and a reset both end the answer here, without the marker.
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(socket);
    return answer;
}

}  // namespace leaderboard::test
