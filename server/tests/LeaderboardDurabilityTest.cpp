// Posts answered 200 must outlive a crash of Redis: the service checks Redis's persistence when it
// starts, and a Redis killed with -9 while posts flow comes back with every answered post.
#include "ChildProcess.h"
#include "RedisServer.h"
#include "ServiceProcess.h"
#include "Traffic.h"
#include "leaderboard/RedisScoreStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>

namespace leaderboard {
namespace {

using namespace std::chrono_literals;
using Persistence = test::RedisServer::Persistence;

// Checks that posts answered 200 survive a crash of Redis, in two steps. First the store's own
// report of a persistence risk is tested, and how the serve command reacts to it with and without
// --require-durable. Then Redis is killed and restarted under steady traffic, and the answered
// posts are compared with what Redis holds afterwards.
const BoardCodes kBoard{"durableWriteCode_00000000000000000000000000A", "000000000000000000000d0d"};

TEST(LeaderboardDurabilityTest, RedisWithoutTheAppendOnlyFileIsARisk) {
    test::RedisServer snapshotsOnly(Persistence::None);
    const std::optional<std::string> risk =
        RedisScoreStore("127.0.0.1", snapshotsOnly.port()).durabilityRisk();
    ASSERT_TRUE(risk);
    EXPECT_NE(risk->find("appendonly"), std::string::npos) << *risk;
    test::RedisServer appendOnly(Persistence::AppendOnly);
    EXPECT_EQ(RedisScoreStore("127.0.0.1", appendOnly.port()).durabilityRisk(), std::nullopt);
}

TEST(LeaderboardDurabilityTest, RequireDurableRefusesToServeARiskAndOtherwiseItIsAWarning) {
    test::RedisServer snapshotsOnly(Persistence::None);
    test::TempFolder folder;
    const std::string store = "redis://127.0.0.1:" + std::to_string(snapshotsOnly.port());
    test::ChildProcess refused(
        {LEADERBOARD_EXE, "serve", "--store", store, "--listen", "127.0.0.1:0", "--require-durable"},
        folder.path() / "refused");
    // No line on standard output means the program ended without saying it was listening; only
    // then is its exit status asked for.
    EXPECT_EQ(refused.readLine(), std::nullopt);
    EXPECT_EQ(refused.exitStatus(), 1);

    // The same risky store without the flag: the service starts, and the risk shows up only in its
    // log.
    test::ServiceProcess warned(store, {});
    EXPECT_NE(warned.log().find("warning: redis keeps snapshots only"), std::string::npos) << warned.log();

    test::RedisServer appendOnly(Persistence::AppendOnly);
    test::ServiceProcess durable("redis://127.0.0.1:" + std::to_string(appendOnly.port()),
                                 {"--require-durable"});
    EXPECT_EQ(durable.log().find("warning"), std::string::npos) << durable.log();
}

TEST(LeaderboardDurabilityTest, RedisKilledWhilePostsFlowKeepsEveryAnsweredPost) {
    test::RedisServer redis(Persistence::AppendOnly);
    ASSERT_TRUE(RedisScoreStore("127.0.0.1", redis.port()).addBoard(kBoard));
    test::ServiceProcess service(
        "redis://127.0.0.1:" + std::to_string(redis.port()),
        {"--require-durable", "--posts-per-minute", "0", "--seconds-per-level", "0", "--log", "failures"});
    test::Traffic posters(service.port(), kBoard, 4);

    ASSERT_TRUE(test::Traffic::waitFor([&] { return posters.answered() >= 500; }));
    redis.kill();
    // Read after the kill, so the later wait counts from here and not from the first 500. With 620
    // answered by now, it needs 1120.
    const std::size_t answeredBeforeKill = posters.answered();
    ASSERT_TRUE(test::Traffic::waitFor([&] { return posters.failed() >= 20; }))
        << "posts failed while Redis was down";
    redis.restart();
    ASSERT_TRUE(test::Traffic::waitFor([&] { return posters.answered() >= answeredBeforeKill + 500; }))
        << "the service serves again once Redis is back";
    // Posting ends before the comparison, so no post can be answered while the losses are counted.
    posters.stop();

    // A new store object asks Redis directly, so the count does not depend on anything the service
    // may still hold.
    RedisScoreStore store("127.0.0.1", redis.port());
    const long lost = posters.lostFrom(store);
    std::printf("answered %zu posts (%zu before the kill), %zu failed while Redis was down, %ld lost\n",
                posters.answered(), answeredBeforeKill, posters.failed(), lost);
    EXPECT_EQ(lost, 0) << "of " << posters.answered() << " answered posts (-1: the board is gone)";
}

}  // namespace
}  // namespace leaderboard
