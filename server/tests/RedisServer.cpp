/*
 * Runs a redis-server child process for a test and finds it a loopback port. The constructor and
 * restart() both go through start(), which launches the process and polls it with answersPing()
 * until it replies, exits or runs out of time. The constructor draws a new port for each attempt,
 * while restart() keeps the old one. The folder, the port and the extra arguments outlive the
 * process, which is what lets a restarted server find its earlier files.
 */
#include "RedisServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace leaderboard::test {

namespace {

using namespace std::chrono_literals;

constexpr int kStartAttempts = 5;  // another program may take the free port before Redis does
constexpr auto kStartupWait = 10s;

}  // namespace

bool answersPing(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool pong = false;
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // Redis also accepts a command as a plain line of text, so no client library is needed
        // here.
        const char ping[] = "PING\r\n";
        char answer[16] = {};
        // `sizeof ping - 1` leaves out the terminating zero, so 6 bytes go out. The 7 bytes read
        // are just "+PONG\r\n", and the zeroed 16-byte buffer keeps the answer terminated.
        pong = write(socket, ping, sizeof ping - 1) == sizeof ping - 1 && read(socket, answer, 7) > 0 &&
               std::string(answer).starts_with("+PONG");
    }
    close(socket);
    return pong;
}

int freeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, which asks the system to choose a free one; getsockname then reads
    // which one it was. Closing the socket frees it for the server, and from then on another
    // program can take it too.
    bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    close(socket);
    return ntohs(address.sin_port);
}

RedisServer::RedisServer(Persistence persistence, std::vector<std::string> extra)
    : persistence_(persistence), extra_(std::move(extra)) {
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (start(freeLoopbackPort())) return;
    }
    throw std::runtime_error("cannot start redis-server (is it installed? scripts/install-deps installs it)");
}

void RedisServer::stop() {
    process_.reset();
}

// The signal goes out before the reset, so the process is already killed when its object is
// destroyed. After stop() there is no process and this does nothing.
void RedisServer::kill() {
    if (process_) process_->kill();
    process_.reset();
}

void RedisServer::restart() {
    stop();
    // The port stays the same in each attempt, so an address() handed out earlier remains valid
    // after the restart.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (start(port_)) return;
    }
    throw std::runtime_error("cannot start redis-server again on its port");
}

bool RedisServer::start(int port) {
    const bool appendOnly = persistence_ == Persistence::AppendOnly;
    std::vector<std::string> arguments{"redis-server",
                                       "--port",
                                       std::to_string(port),
                                       "--bind",
                                       "127.0.0.1",
                                       "--dir",
                                       folder_.path().string(),
                                       "--save",
                                       "",
                                       "--appendonly",
                                       appendOnly ? "yes" : "no",
                                       "--appendfsync",
                                       "everysec",
                                       "--logfile",
                                       (folder_.path() / "redis.log").string()};
    arguments.insert(arguments.end(), extra_.begin(), extra_.end());
    process_ = std::make_unique<ChildProcess>(arguments, folder_.path() / "redis.stderr");
    const auto deadline = std::chrono::steady_clock::now() + kStartupWait;
    // A server that cannot take the port exits, and running() then ends the wait without sitting
    // out the 10 seconds.
    while (process_->running() && std::chrono::steady_clock::now() < deadline) {
        if (answersPing(port)) {
            // Stored only on success: a failed attempt leaves port_ as it was.
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    // A process that runs but never answered must go before the caller tries again.
    process_.reset();
    return false;
}

}  // namespace leaderboard::test
