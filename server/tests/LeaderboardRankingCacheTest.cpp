// The ranking texts the service keeps, on a clock the test sets.
#include "leaderboard/RankingCache.h"
#include "leaderboard/StoreError.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace leaderboard {
namespace {

using namespace std::chrono_literals;

// Asks a RankingCache for texts at times the tests choose, with a refresh of 250 ms, and counts
// the builds this sets off. get receives a code, the time and a build function, which it calls
// when it holds no text fresh enough for that code. Tests often offer a build whose answer differs
// from the text already kept, so the result tells a kept text from a new one. The last test holds
// one build open on a second thread while another read comes in.
class LeaderboardRankingCacheTest : public testing::Test {
  protected:
    // A build that counts its calls and answers `board` (nullopt: no such board).
    RankingCache::Build counted(std::optional<std::string> board) {
        return [this, board] {
            ++builds_;
            return board;
        };
    }

    std::string text(std::string_view code, const RankingCache::Build& build) {
        const RankingCache::Text got = cache_.get(code, now_, build);
        return got ? *got : "<none>";
    }

    RankingCache cache_{250ms};
    RankingCache::Clock::time_point now_{1h};
    int builds_ = 0;
};

TEST_F(LeaderboardRankingCacheTest, ATextIsBuiltOncePerRefresh) {
    EXPECT_EQ(text("a", counted("Ann|1\n")), "Ann|1\n");
    // The text is fresh for less than the refresh: it is kept at 249 ms, and at 249 + 1 = 250 ms
    // it is built again.
    now_ += 249ms;
    EXPECT_EQ(text("a", counted("Ann|2\n")), "Ann|1\n") << "still fresh";
    EXPECT_EQ(builds_, 1);
    now_ += 1ms;
    EXPECT_EQ(text("a", counted("Ann|2\n")), "Ann|2\n") << "a refresh later it is built again";
    EXPECT_EQ(text("b", counted("Bob|5\n")), "Bob|5\n") << "each board has its own";
    EXPECT_EQ(builds_, 3);
}

TEST_F(LeaderboardRankingCacheTest, UnknownBoardsAreAskedEachTimeAndFailuresReachTheCaller) {
    EXPECT_EQ(text("x", counted(std::nullopt)), "<none>");
    EXPECT_EQ(text("x", counted(std::nullopt)), "<none>");
    EXPECT_EQ(builds_, 2) << "no made-up code is kept";

    const auto failing = []() -> std::optional<std::string> { throw StoreError("redis: down"); };
    EXPECT_THROW(text("a", failing), StoreError);
    EXPECT_EQ(text("a", counted("Ann|1\n")), "Ann|1\n");
    now_ += 1s;
    EXPECT_THROW(text("a", failing), StoreError) << "a stale text is not passed off as fresh";
    EXPECT_EQ(text("a", counted("Ann|3\n")), "Ann|3\n") << "the next read builds it again";
}

TEST_F(LeaderboardRankingCacheTest, WithoutARefreshEveryReadBuilds) {
    RankingCache everyRead(0ms);
    // now_ does not move, so with a refresh of 0 even a text built at this same time is not used
    // again.
    for (int i = 0; i < 3; ++i) everyRead.get("a", now_, counted("Ann|1\n"));
    EXPECT_EQ(builds_, 3);
}

// While one reader builds a stale text again, the others get the text before it at once.
TEST_F(LeaderboardRankingCacheTest, OthersAreAnsweredFromTheOldTextWhileOneBuilds) {
    text("a", counted("Ann|1\n"));
    now_ += 1s;
    // started reports that the build is running and release lets it end. Without the wait on
    // started, the read below could come first and do the build itself.
    std::promise<void> started, release;
    std::future<void> mayFinish = release.get_future();
    std::thread builder([&] {
        cache_.get("a", now_, [&]() -> std::optional<std::string> {
            started.set_value();
            mayFinish.wait();
            return "Ann|2\n";
        });
    });
    started.get_future().wait();
    // release is set only after this read, so a read that waited for the builder would hang here.
    EXPECT_EQ(text("a", counted("never built\n")), "Ann|1\n");
    release.set_value();
    builder.join();
    EXPECT_EQ(text("a", counted("never built\n")), "Ann|2\n");
    // Only the first build was a counted one: the builder's own function does not touch builds_,
    // and neither later read called its build.
    EXPECT_EQ(builds_, 1);
}

}  // namespace
}  // namespace leaderboard
