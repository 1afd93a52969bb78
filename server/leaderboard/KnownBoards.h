#pragma once
// The boards a store has seen, by write code, so that a post needs no look-up of its code: boards are
// never removed, so a code once found stays good. Only codes that were found are kept, so the table
// holds no more entries than the store has boards, whatever codes clients make up.
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace leaderboard {

template <class Board>
class KnownBoards {
  public:
    std::optional<Board> find(std::string_view writeCode) const {
        std::shared_lock lock(mutex_);
        const auto found = boards_.find(std::string(writeCode));
        if (found == boards_.end()) return std::nullopt;
        return found->second;
    }

    void remember(std::string_view writeCode, const Board& board) {
        std::unique_lock lock(mutex_);
        boards_.emplace(std::string(writeCode), board);
    }

  private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, Board> boards_;
};

}  // namespace leaderboard
