#pragma once
// How many connections the service holds open: in all, and from one client address. A connection over
// either bound is refused as it is accepted, before a byte of it is read, so a client that opens
// thousands of idle connections takes no more than its share and never the service's last descriptor.
//
// admit() hands out a Ticket that counts the connection until the ticket goes; tickets may be
// released on any thread. Addresses are counted only while they hold a connection, so the table holds
// at most `total` addresses.
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace leaderboard {

class ConnectionLimits {
  public:
    struct Bounds {
        std::size_t total = 10000;
        std::size_t perAddress = 128;
    };

    class Ticket {
      public:
        Ticket() = default;
        Ticket(ConnectionLimits& limits, std::string address);
        ~Ticket();
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        explicit operator bool() const { return limits_ != nullptr; }

      private:
        void release();

        ConnectionLimits* limits_ = nullptr;
        std::string address_;
    };

    explicit ConnectionLimits(Bounds bounds) : bounds_(bounds) {}

    Ticket admit(const std::string& address);  // an empty ticket when a bound is reached
    std::size_t open() const;

  private:
    void release(const std::string& address);

    Bounds bounds_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace leaderboard
