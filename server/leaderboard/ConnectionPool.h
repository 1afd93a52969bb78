#pragma once
// Connections for a store used from many threads, one connection per caller at a time: neither an
// SQLite handle with its prepared statements nor a hiredis context may be used by two threads at once.
//
// borrow() hands out an idle connection or makes a new one with the factory (outside the lock, so a
// slow connect holds up no one else). The lease gives it back when it ends, unless discard() said it
// is broken. The pool grows to the number of callers at the busiest moment, which the server's
// thread count bounds, and never shrinks.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace leaderboard {

template <class Connection>
class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease() {
            if (connection_) pool_->giveBack(std::move(connection_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }
        void discard() { connection_.reset(); }  // broken: closed now, never handed out again

      private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    explicit ConnectionPool(Factory factory) : factory_(std::move(factory)) {}

    Lease borrow() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Connection> connection = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(connection));
            }
        }
        return Lease(*this, factory_());
    }

  private:
    void giveBack(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

    Factory factory_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace leaderboard
