#pragma once
// The service's answers, whatever carries the requests to it. All requests are GETs with no body:
//
//   GET /                                        200 "OK": the game's connectivity probe
//   GET /lb/<write code>/add-pipe/<name>/<level> 200 "OK": the name keeps max(its level, level)
//   GET /lb/<read code>/pipe                     200: the ranking, at most `cap` lines (RankingText.h),
//                                                as it was at most Settings::rankingRefresh ago
//   OPTIONS any path                             204, with the CORS preflight headers if allowed
//
// Refusals, each with a one-line text body, checked in this order so that nothing odd reaches the store:
//   414 target longer than kMaxTargetBytes      413 a body declared
//   405 a method other than GET and OPTIONS     404 any other path, or a code not of its form
//   429 a post over its client address's rate (PostRateLimit.h), with Retry-After
//   400 a name the game would not save (PlayerName.h) or a level not in 0..2147483647 (LevelText.h)
//   404 a code of the right form that no board has
//   422 a rise faster than play allows (RaiseRule.h); the log line says so, without the name
//   503 the store failed (the reason goes to the log line, not to the client)
// The query string, if any, is ignored. Every reply says "Cache-Control: no-store": a post is a GET
// that changes the board, and no cache between the game and the service may answer it.
#include "leaderboard/CorsPolicy.h"
#include "leaderboard/PostRateLimit.h"
#include "leaderboard/RankingCache.h"
#include "leaderboard/Reply.h"
#include "leaderboard/ScoreStore.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <variant>

namespace leaderboard {

class LeaderboardService {
  public:
    // Longest target: a post with a 44-character code and a name of 32 bytes escaped three bytes each
    // is about 170; the rest is slack for a query string a proxy may add.
    static constexpr std::size_t kMaxTargetBytes = 512;

    struct Settings {
        std::size_t cap = 0;  // most lines of a ranking, from 1
        CorsPolicy cors;
        std::size_t postsPerMinute = 0;   // per client address; 0: no limit
        std::size_t secondsPerLevel = 0;  // the fastest rise of a name's level (RaiseRule.h); 0: any
        std::chrono::milliseconds rankingRefresh{0};  // how old a ranking text may be (RankingCache.h)
        std::function<std::chrono::system_clock::time_point()> clock = std::chrono::system_clock::now;
    };

    LeaderboardService(ScoreStore& store, Settings settings);

    // Answers at once, but for a post the store takes: that is answered once the store has it, from
    // the store's thread. Never throws a StoreError.
    void handle(const IncomingRequest& request, Respond respond) const;

  private:
    // A post that passed every check the service makes itself, for the store.
    struct Posting {
        std::string_view writeCode;
        std::string name;
        std::int32_t level = 0;
        RaiseRule rule;
    };
    using Routed = std::variant<Reply, Posting>;

    Reply withHeaders(Reply reply, std::string_view origin) const;
    Routed route(const IncomingRequest& request) const;
    Routed routeBoard(std::string_view rest, std::string_view client) const;
    Routed post(std::string_view writeCode, std::string_view nameSegment, std::string_view levelSegment,
                std::string_view client) const;
    Reply ranking(std::string_view readCode) const;

    ScoreStore& store_;
    Settings settings_;
    mutable PostRateLimit postRate_;
    mutable RankingCache rankings_;
};

}  // namespace leaderboard
