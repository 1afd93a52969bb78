#pragma once
// A store that cannot do what was asked (file unreadable, Redis unreachable, a query failing).
// The message names the store and the cause and never holds an access code or a player's name, so it
// may go to the log as it is.
#include <stdexcept>
#include <string>

namespace leaderboard {

class StoreError : public std::runtime_error {
  public:
    explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace leaderboard
