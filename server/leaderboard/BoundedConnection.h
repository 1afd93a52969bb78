#pragma once
// One client connection as cpp-httplib reads and writes it, with the bounds the library lacks.
//
// cpp-httplib 0.11 bounds each header line but not how many there are, nor how long a client may
// take to send them: a client could fill the memory with headers or hold a worker thread with one
// byte every few seconds. Here each request (its line and headers; the service takes no bodies) may
// bring at most Limits::requestBytes bytes and must arrive within Limits::requestTime; past either,
// reads fail and the library answers 400 or gives the request up. Between requests a kept-alive
// connection waits at most Limits::idleTime, and a reply must be written within Limits::writeTime.
//
// Reads go through a buffer of its own, as the library reads request lines byte by byte.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>

namespace leaderboard {

class BoundedConnection final : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t requestBytes = 16384;              // request line and headers together
        std::chrono::milliseconds requestTime{10000};  // from the first byte of a request to its end
        std::chrono::milliseconds idleTime{5000};      // a kept-alive connection waiting for a request
        std::chrono::milliseconds writeTime{5000};     // writing one reply
    };

    BoundedConnection(socket_t socket, Limits limits);

    // Waits for the first byte of the next request and starts its byte budget and deadline: false
    // when the client closed, the idle time ran out or `stopping()` turned true (checked every tenth
    // of a second).
    bool awaitRequest(const std::function<bool()>& stopping);
    // Stops writing and reads what the client still sends for a moment before closing, so that a
    // client whose request was refused unread gets the refusal instead of a reset connection.
    void lingerAndClose();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    void startRequest();
    bool waitFor(short events, Clock::time_point deadline) const;
    bool fill();

    static constexpr std::size_t kBufferBytes = 4096;

    socket_t socket_;
    Limits limits_;
    char buffer_[kBufferBytes];
    std::size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    std::size_t requestBytes_ = 0;  // handed to the library since startRequest()
    Clock::time_point requestDeadline_;
};

}  // namespace leaderboard
