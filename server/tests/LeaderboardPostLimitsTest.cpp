// What a post may do, as the service judges it: a rate per client address and a rise no faster than
// play. The service is driven directly, on a clock the test sets.
#include "StoreBackend.h"
#include "leaderboard/LeaderboardService.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace leaderboard {
namespace {

using namespace std::chrono_literals;

// Sends requests straight to LeaderboardService::handle, over a SQLite store and without a
// network, and waits for each reply. The service takes its time from now_, which stands still
// until a test moves it, so refills and allowed rises can be checked to the second. At least one
// of the two limits is 0 in each test, so a refusal can come only from the other. Where the
// ranking is read at the end, it shows which posts were stored.
const BoardCodes kBoard{"limitsWriteCode_000000000000000000000000000A", "0000000000000000000000cc"};

class LeaderboardPostLimitsTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store_->addBoard(kBoard)); }

    LeaderboardService service(std::size_t postsPerMinute, std::size_t secondsPerLevel) {
        LeaderboardService::Settings settings;
        settings.cap = 10;
        settings.postsPerMinute = postsPerMinute;
        settings.secondsPerLevel = secondsPerLevel;
        // Reads now_ through the fixture, not a copy, so a later change reaches a service already
        // built. The service must therefore not outlive the fixture.
        settings.clock = [this] { return now_; };
        return LeaderboardService(*store_, settings);
    }

    // The reply, once the service gives it (a post from the store's thread).
    static Reply answer(const LeaderboardService& service, const IncomingRequest& request) {
        // Shared with the callback, which may still be finishing set_value on the store's thread
        // when get has already returned here. The pointer also lets the callback be copied, which
        // a bare promise would not.
        const auto reply = std::make_shared<std::promise<Reply>>();
        std::future<Reply> given = reply->get_future();
        service.handle(request, [reply](Reply answered) { reply->set_value(std::move(answered)); });
        // Waits without a time limit, so a request that is never answered hangs the test.
        return given.get();
    }

    Reply post(const LeaderboardService& service, const std::string& tail,
               std::string_view client = "10.0.0.1") {
        const std::string target = "/lb/" + kBoard.writeCode + "/add-pipe/" + tail;
        return answer(service, {"GET", target, "", false, client});
    }

    std::string ranking(const LeaderboardService& service) {
        const std::string target = "/lb/" + kBoard.readCode + "/pipe";
        // Asked from an address that no test posts from, which keeps reads apart from the posters'
        // rates.
        return std::string(answer(service, {"GET", target, "", false, "10.0.0.9"}).bodyText());
    }

    test::StoreBackend backend_{test::BackendKind::Sqlite};
    // Declared after backend_, which opens it, and so destroyed before it.
    std::unique_ptr<ScoreStore> store_ = backend_.open();
    std::chrono::system_clock::time_point now_{std::chrono::hours(24 * 365 * 50)};
};

TEST_F(LeaderboardPostLimitsTest, EachAddressHasItsOwnRateAndItRefills) {
    const LeaderboardService limited = service(60, 0);  // a post a second, in bursts of 10
    for (int i = 0; i < 10; ++i) EXPECT_EQ(post(limited, "Ann/" + std::to_string(i)).status, 200) << i;
    // The clock has not moved, so the ten posts above used up the burst. At 60 a minute the next
    // one is due in a second, hence the Retry-After of 1.
    const Reply refused = post(limited, "Ann/10");
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(std::find(refused.headers.begin(), refused.headers.end(),
                        std::pair<std::string, std::string>{"Retry-After", "1"}),
              refused.headers.end());
    EXPECT_EQ(post(limited, "Bob/1", "10.0.0.2").status, 200) << "another address is not held back";
    now_ += 1s;
    EXPECT_EQ(post(limited, "Ann/11").status, 200) << "a second later the bucket holds one post";
    EXPECT_EQ(post(limited, "Ann/12").status, 429);
    EXPECT_EQ(ranking(limited), "Ann|11\nBob|1\n") << "refused posts stored nothing";
}

TEST_F(LeaderboardPostLimitsTest, WithoutALimitEveryPostIsTaken) {
    const LeaderboardService unlimited = service(0, 0);
    // The clock stands still here, so no refill could explain a thousand accepted posts.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(post(unlimited, "Ann/" + std::to_string(i)).status, 200) << i;
}

TEST_F(LeaderboardPostLimitsTest, AnImplausibleRiseIsRefusedAndTheLogReasonHasNoName) {
    // At 30 seconds a level, 59 s allow one level: 9 after 7 is refused and 8 is kept. The 60 s
    // after that rise allow two, so 10 is kept.
    const LeaderboardService ruled = service(0, 30);
    EXPECT_EQ(post(ruled, "Zanzibar/7").status, 200);
    now_ += 59s;
    const Reply refused = post(ruled, "Zanzibar/9");
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.kind, RequestKind::Post);
    EXPECT_FALSE(refused.failure.empty()) << "the log line says why";
    EXPECT_EQ(refused.failure.find("Zanzibar"), std::string::npos);
    EXPECT_EQ(post(ruled, "Zanzibar/8").status, 200);
    now_ += 60s;
    EXPECT_EQ(post(ruled, "Zanzibar/10").status, 200);
    EXPECT_EQ(ranking(ruled), "Zanzibar|10\n");
}

}  // namespace
}  // namespace leaderboard
