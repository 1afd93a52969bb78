/*
 * Keeps connection counts, in all and by address, under one mutex and ties them to movable
 * tickets. admit() raises both counts; a ticket's end, or a move over it, lowers them through
 * release(). Tickets keep a plain pointer to the limits, which must outlive them.
 */
#include "leaderboard/ConnectionLimits.h"

#include <utility>

namespace leaderboard {

ConnectionLimits::Ticket::Ticket(ConnectionLimits& limits, std::string address)
    : limits_(&limits), address_(std::move(address)) {}

ConnectionLimits::Ticket::~Ticket() {
    release();
}

// The moved-from ticket is left with a null pointer, so its destructor lowers nothing and a
// connection is counted down once.
ConnectionLimits::Ticket::Ticket(Ticket&& other) noexcept
    : limits_(std::exchange(other.limits_, nullptr)), address_(std::move(other.address_)) {}

ConnectionLimits::Ticket& ConnectionLimits::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        release();
        limits_ = std::exchange(other.limits_, nullptr);
        address_ = std::move(other.address_);
    }
    return *this;
}

void ConnectionLimits::Ticket::release() {
    if (limits_ != nullptr) limits_->release(address_);
    limits_ = nullptr;
}

ConnectionLimits::Ticket ConnectionLimits::admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    // Tested before the table is touched, so a refusal here leaves no entry behind.
    if (open_ >= bounds_.total) return {};
    std::size_t& fromAddress = perAddress_[address];
    if (fromAddress >= bounds_.perAddress) {
        if (fromAddress == 0) perAddress_.erase(address);  // a bound of 0 admits no one
        return {};
    }
    ++fromAddress;
    ++open_;
    return Ticket(*this, address);
}

std::size_t ConnectionLimits::open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --open_;
    const auto found = perAddress_.find(address);
    if (--found->second == 0) perAddress_.erase(found);
}

}  // namespace leaderboard
