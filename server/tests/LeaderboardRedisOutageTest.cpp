// What the service does while its Redis is away, and that it recovers by itself once Redis is back.
#include "InProcessService.h"
#include "RedisServer.h"
#include "leaderboard/RedisConnection.h"
#include "leaderboard/RedisScoreStore.h"
#include "leaderboard/StoreError.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace leaderboard {
namespace {

const BoardCodes kBoard{"outageWriteCode_000000000000000000000000000A", "0000000000000000000000ff"};

class LeaderboardRedisOutageTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store_.addBoard(kBoard)); }

    test::RedisServer redis_{test::RedisServer::Persistence::None};  // a restart loses every board
    RedisScoreStore store_{"127.0.0.1", redis_.port()};
};

TEST_F(LeaderboardRedisOutageTest, StoreFailsClearlyWhileRedisIsDownThenRecovers) {
    ASSERT_EQ(store_.post(kBoard.writeCode, "Ann", 3), ScoreStore::PostOutcome::Kept);
    redis_.stop();
    EXPECT_THROW(store_.post(kBoard.writeCode, "Ann", 4), StoreError);
    EXPECT_THROW(store_.ranking(kBoard.readCode, 10), StoreError);

    redis_.restart();  // empty: the board went with the old server
    EXPECT_EQ(store_.ranking(kBoard.readCode, 10), std::nullopt);
    ASSERT_TRUE(store_.addBoard(kBoard));
    EXPECT_EQ(store_.post(kBoard.writeCode, "Ann", 4), ScoreStore::PostOutcome::Kept);
    EXPECT_EQ(store_.ranking(kBoard.readCode, 10), (std::vector<ScoreEntry>{{"Ann", 4}}));
}

// Idle connections in the pool die with the old server; the first request on each must not fail.
TEST_F(LeaderboardRedisOutageTest, ConnectionsLeftFromBeforeARestartAreReplacedUnnoticed) {
    ASSERT_EQ(store_.post(kBoard.writeCode, "Ann", 3), ScoreStore::PostOutcome::Kept);
    redis_.restart();
    EXPECT_NO_THROW(EXPECT_EQ(store_.ranking(kBoard.readCode, 10), std::nullopt));
}

// Redis may lose its scripts without losing the connection (SCRIPT FLUSH, a failover to a replica that
// never ran it): posts on their way, many in one round trip, load it again and are all kept.
TEST_F(LeaderboardRedisOutageTest, PostsGoOnWhenRedisForgetsTheScript) {
    ASSERT_EQ(store_.post(kBoard.writeCode, "Ann", 1), ScoreStore::PostOutcome::Kept);
    RedisConnection("127.0.0.1", redis_.port()).run({"SCRIPT", "FLUSH"});
    constexpr int kPosters = 8, kLevels = 50;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < kPosters; ++poster) {
        posters.emplace_back([this, poster] {
            for (int level = 1; level <= kLevels; ++level) {
                store_.post(kBoard.writeCode, "P" + std::to_string(poster), level);
            }
        });
    }
    for (std::thread& poster : posters) poster.join();
    const std::optional<std::vector<ScoreEntry>> ranking = store_.ranking(kBoard.readCode, kPosters + 1);
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->size(), std::size_t{kPosters} + 1);
    for (int poster = 0; poster < kPosters; ++poster) {
        EXPECT_EQ((*ranking)[static_cast<std::size_t>(poster)].level, kLevels) << poster;
    }
}

TEST_F(LeaderboardRedisOutageTest, ClientsGet503AndTheLogSaysWhy) {
    test::InProcessService service(store_, {20, {}});
    const auto client = service.client();
    redis_.stop();
    const auto ranking = client->Get("/lb/" + kBoard.readCode + "/pipe");
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->status, 503);
    const auto post = client->Get("/lb/" + kBoard.writeCode + "/add-pipe/Ann/5");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 503);
    EXPECT_EQ(client->Get("/")->status, 200) << "the probe does not need the store";

    const std::string log = service.logText(3);
    EXPECT_NE(log.find("method=GET route=ranking status=503"), std::string::npos) << log;
    EXPECT_NE(log.find("method=GET route=post status=503"), std::string::npos) << log;
    EXPECT_NE(log.find("error=\"redis: cannot connect"), std::string::npos) << log;
    EXPECT_EQ(log.find(kBoard.writeCode), std::string::npos);
    EXPECT_EQ(log.find(kBoard.readCode), std::string::npos);
    EXPECT_EQ(ranking->body.find("redis"), std::string::npos) << "the reason stays in the log";
}

}  // namespace
}  // namespace leaderboard
