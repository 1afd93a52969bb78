#pragma once
// Each board's ranking text, kept in the service and built again at most once per `refresh`: at the
// shipped cap of 1000 lines, reading and formatting the ranking costs far more than sending it, and
// every player downloads the same text. A post shows in the ranking within `refresh` (plus one
// build); a refresh of 0 builds the text for every read.
//
// While one reader builds a board's text again, the others are answered from the one before, so a
// busy board costs one build per refresh, never a queue of them. Only boards that exist are kept (a
// made-up read code is asked of the store each time), so the table holds one entry per real board.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace leaderboard {

class RankingCache {
  public:
    using Clock = std::chrono::steady_clock;
    using Text = std::shared_ptr<const std::string>;
    // The board's ranking text, or nullopt when no board has the code; may throw StoreError.
    using Build = std::function<std::optional<std::string>()>;

    explicit RankingCache(std::chrono::milliseconds refresh) : refresh_(refresh) {}

    // The board's text, built by `build` when there is none or it is older than `refresh`. nullptr
    // when no board has the code. A StoreError from `build` goes to the caller.
    Text get(std::string_view readCode, Clock::time_point now, const Build& build);

  private:
    struct Entry {
        Text text;
        std::atomic<Clock::rep> builtAt{0};  // Clock ticks
        std::atomic<bool> building{false};
    };

    Text rebuild(Entry& entry, Clock::time_point now, const Build& build);

    std::chrono::milliseconds refresh_;
    std::shared_mutex mutex_;  // guards the table and each entry's text
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
};

}  // namespace leaderboard
