/*
 * Moves bytes between one client's socket and the HTTP library under deadlines and a byte budget.
 * awaitRequest opens a request by resetting both; read then serves bytes from a small buffer that
 * fill refills, charging them to the budget. Waiting is done in waitFor, which polls against a
 * fixed point in time, so interruptions do not extend it. lingerAndClose closes the descriptor and
 * must be the last call that uses it.
 */
#include "leaderboard/BoundedConnection.h"

#include <arpa/inet.h>   // Required for: inet_ntop
#include <poll.h>        // Required for: poll
#include <sys/socket.h>  // Required for: recv, send, shutdown, getpeername

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace leaderboard {

namespace {

using namespace std::chrono_literals;

constexpr auto kStopCheckInterval = 100ms;
constexpr auto kLingerTime = 1s;
constexpr std::size_t kLingerBytes = 1 << 20;  // read at most this much of an unwanted body

int millisecondsUntil(BoundedConnection::Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BoundedConnection::Clock::now());
    // Poll takes a negative timeout as waiting forever, so a deadline already past has to become
    // 0, which only looks at what is ready now.
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    // Empty when the address is neither IPv4 nor IPv6; port then keeps the caller's value.
    ip = text;
}

}  // namespace

BoundedConnection::BoundedConnection(socket_t socket, Limits limits) : socket_(socket), limits_(limits) {
    startRequest();
}

bool BoundedConnection::awaitRequest(const std::function<bool()>& stopping) {
    if (begin_ != end_) {  // the client sent the next request along with the last one
        startRequest();
        return true;
    }
    const Clock::time_point deadline = Clock::now() + limits_.idleTime;
    while (!stopping()) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return false;
        // Waits in slices of at most kStopCheckInterval, so stopping() is asked again even while
        // the client stays silent.
        if (waitFor(POLLIN, std::min(deadline, now + kStopCheckInterval))) {
            startRequest();
            // Readable may also mean that the client closed: fill then receives 0 bytes and
            // returns false.
            return fill();
        }
    }
    return false;
}

// Leaves the buffer alone, since it may already hold the start of the request that is being
// opened.
void BoundedConnection::startRequest() {
    requestBytes_ = 0;
    requestDeadline_ = Clock::now() + limits_.requestTime;
}

void BoundedConnection::lingerAndClose() {
    ::shutdown(socket_, SHUT_WR);
    const Clock::time_point deadline = Clock::now() + kLingerTime;
    std::size_t discarded = 0;
    // Ends when the client closes, after one second or after about 1 MiB, whichever comes first,
    // so a client that keeps sending cannot hold the thread.
    while (discarded < kLingerBytes && waitFor(POLLIN, deadline)) {
        const ssize_t got = ::recv(socket_, buffer_, kBufferBytes, 0);
        if (got <= 0) break;
        discarded += static_cast<std::size_t>(got);
    }
    ::close(socket_);
}

bool BoundedConnection::is_readable() const {
    // Buffered bytes have to count here: poll sees only the socket and would wait for bytes
    // already taken from it.
    return begin_ != end_ || waitFor(POLLIN, requestDeadline_);
}

bool BoundedConnection::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + limits_.writeTime);
}

ssize_t BoundedConnection::read(char* ptr, size_t size) {
    if (requestBytes_ >= limits_.requestBytes) return -1;
    if (begin_ == end_ && !fill()) return -1;
    // The least of three bounds: with 10 bytes asked for, 4 buffered and 7 left in the budget, 4
    // are copied.
    const std::size_t count = std::min({size, end_ - begin_, limits_.requestBytes - requestBytes_});
    std::memcpy(ptr, buffer_ + begin_, count);
    begin_ += count;
    requestBytes_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t BoundedConnection::write(const char* ptr, size_t size) {
    // One deadline for the whole call rather than for each send, so a client that takes a few
    // bytes at a time cannot stretch it.
    const Clock::time_point deadline = Clock::now() + limits_.writeTime;
    std::size_t written = 0;
    while (written < size) {
        if (!waitFor(POLLOUT, deadline)) return -1;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
        // which ends the process by default; with it, send returns an error.
        const ssize_t sent = ::send(socket_, ptr + written, size - written, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return -1;
        written += static_cast<std::size_t>(sent);
    }
    return static_cast<ssize_t>(written);
}

void BoundedConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // On failure ip and port stay as the caller left them.
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void BoundedConnection::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

bool BoundedConnection::waitFor(short events, Clock::time_point deadline) const {
    pollfd descriptor{socket_, events, 0};
    while (true) {
        // The time left is worked out anew on each turn, so a poll cut short by a signal does not
        // start its full wait again.
        const int ready = ::poll(&descriptor, 1, millisecondsUntil(deadline));
        // Poll also reports an error or hang-up this way, whatever was asked for; the recv or send
        // that follows finds out which it is.
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Reads what has arrived into the empty buffer, waiting until the request's deadline at most.
bool BoundedConnection::fill() {
    begin_ = end_ = 0;
    while (waitFor(POLLIN, requestDeadline_)) {
        const ssize_t got = ::recv(socket_, buffer_, kBufferBytes, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        end_ = static_cast<std::size_t>(got);
        return true;
    }
    return false;
}

}  // namespace leaderboard
