#pragma once
// Where boards and their scores are kept. Two backends: SqliteScoreStore (one file, the default) and
// RedisScoreStore (one Redis shared by many service processes).
//
// The contract both keep, and the store tests check for both:
// - Every operation may be called from many threads at once.
// - post() keeps the higher level: a name's level only ever rises, and the rise is one atomic step in
//   the store, so two posts racing for one name leave the higher of the two. A rise that the
//   RaiseRule does not allow is refused and stores nothing.
// - ranking() orders by level, highest first; equal levels by name ascending, comparing bytes (names
//   are ASCII, so "Zed" comes before "abe"). Both backends give the same order for the same scores.
// - Names and levels arrive validated (PlayerName.h, LevelText.h); codes arrive in their forms
//   (BoardCodes.h). The store does not check them again.
// - A failure throws StoreError (a post's goes to its callback); nothing is half-done that a retry
//   would not mend.
#include "leaderboard/BoardCodes.h"
#include "leaderboard/RaiseRule.h"
#include "leaderboard/ScoreEntry.h"
#include "leaderboard/StoreError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace leaderboard {

class ScoreStore {
  public:
    enum class PostOutcome {
        Kept,          // the name now holds max(its old level, the posted level)
        UnknownBoard,  // no board has this write code; nothing was stored
        Implausible,   // a rise faster than the rule allows; nothing was stored
    };

    enum class RemoveOutcome { Removed, NoSuchName, UnknownBoard };

    virtual ~ScoreStore() = default;

    // Adds a board with no scores. False, with nothing stored, when either code is already in use.
    virtual bool addBoard(const BoardCodes& codes) = 0;

    using PostResult = std::variant<PostOutcome, StoreError>;
    using PostDone = std::function<void(PostResult)>;

    // Stores the post and calls `done` once with what became of it, when it is as safe as the store
    // keeps anything: at once on this thread when the store needs to wait for nothing (the name is as
    // high already), else from the store's own thread, where many posts wait for the same write. So a
    // caller's thread never waits for the store's disk or network, and `done` must not wait for
    // anything either. Never throws; the views need not outlive the call.
    virtual void post(std::string_view writeCode, std::string_view name, std::int32_t level,
                      const RaiseRule& rule, PostDone done) = 0;
    // The same, waiting for the outcome; throws the StoreError.
    PostOutcome post(std::string_view writeCode, std::string_view name, std::int32_t level,
                     const RaiseRule& rule);
    // Without a rule: any rise is allowed, and the name's time of rise is the epoch.
    PostOutcome post(std::string_view writeCode, std::string_view name, std::int32_t level) {
        return post(writeCode, name, level, RaiseRule{});
    }

    // Why posts already answered could be lost when the store's server crashes, or nullopt when they
    // cannot: the store's own settings keep every one. Throws StoreError.
    virtual std::optional<std::string> durabilityRisk() { return std::nullopt; }

    // For the board's keeper: takes a name off the board identified by its read code.
    virtual RemoveOutcome removeName(std::string_view readCode, std::string_view name) = 0;

    // The first `count` entries of the board (count >= 1) in ranking order; nullopt when no board has
    // this read code. An existing board with no scores gives an empty list.
    virtual std::optional<std::vector<ScoreEntry>> ranking(std::string_view readCode, std::size_t count) = 0;
};

}  // namespace leaderboard
