// Redis with two replicas and a Sentinel: the primary is killed with -9 while players post, the
// Sentinel promotes a replica, and the service (--store redis-sentinel://...) follows it. Replication
// is asynchronous, so posts answered just before the kill may be lost; with --wait-replicas 1 a post
// is answered only once a replica has it, and none may be.
#include "RedisSentinel.h"
#include "RedisServer.h"
#include "ServiceProcess.h"
#include "Traffic.h"
#include "leaderboard/RedisScoreStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace leaderboard {
namespace {

using namespace std::chrono_literals;

const BoardCodes kBoard{"failoverWriteCode_0000000000000000000000000A", "0000000000000000000000f0"};
constexpr const char* kMaster = "spinshot";

class LeaderboardFailoverTest : public testing::TestWithParam<int> {};

TEST_P(LeaderboardFailoverTest, TheServiceFollowsAFailoverAndSaysWhatWasLost) {
    const int waitReplicas = GetParam();
    // Replicas sync at once, not after the five seconds Redis waits for more of them by default.
    test::RedisServer primary(test::RedisServer::Persistence::AppendOnly,
                              {"--repl-diskless-sync-delay", "0"});
    const std::vector<std::string> follow = {"--replicaof", "127.0.0.1", std::to_string(primary.port())};
    test::RedisServer firstReplica(test::RedisServer::Persistence::AppendOnly, follow);
    test::RedisServer secondReplica(test::RedisServer::Persistence::AppendOnly, follow);
    ASSERT_TRUE(RedisScoreStore("127.0.0.1", primary.port()).addBoard(kBoard));
    ASSERT_TRUE(test::Traffic::waitFor([&] {
        return RedisScoreStore("127.0.0.1", firstReplica.port()).ranking(kBoard.readCode, 1) &&
               RedisScoreStore("127.0.0.1", secondReplica.port()).ranking(kBoard.readCode, 1);
    })) << "the board reaches both replicas";
    test::RedisSentinel sentinel(primary.port(), kMaster, 2);
    const std::string store = "redis-sentinel://127.0.0.1:" + std::to_string(sentinel.port()) + "/" + kMaster;
    test::ServiceProcess service(store,
                                 {"--wait-replicas", std::to_string(waitReplicas), "--posts-per-minute", "0",
                                  "--seconds-per-level", "0", "--log", "failures"});
    test::Traffic traffic(service.port(), kBoard, 4);

    ASSERT_TRUE(test::Traffic::waitFor([&] { return traffic.answered() >= 400; }));
    const auto killedAt = test::Traffic::Clock::now();
    primary.kill();
    const std::size_t answeredAtKill = traffic.answered();
    ASSERT_TRUE(test::Traffic::waitFor([&] { return sentinel.primaryPort() != primary.port(); }))
        << "the Sentinel fails over";
    const double failoverMs =
        std::chrono::duration<double, std::milli>(test::Traffic::Clock::now() - killedAt).count();
    ASSERT_TRUE(test::Traffic::waitFor([&] { return traffic.answered() >= answeredAtKill + 400; }))
        << "the service posts to the new primary";
    traffic.stop();

    RedisScoreStore promoted("127.0.0.1", sentinel.primaryPort());
    const long lost = traffic.lostFrom(promoted);
    std::string answers;
    for (const auto& [status, count] : traffic.failures()) {
        answers += " " + std::to_string(count) + "x" +
                   (status == 0 ? std::string("no answer") : std::to_string(status));
    }
    std::printf(
        "--wait-replicas %d: failover in %.0f ms; %zu posts answered 200, meanwhile:%s; %ld answered posts "
        "lost\n",
        waitReplicas, failoverMs, traffic.answered(), answers.empty() ? " nothing else" : answers.c_str(),
        lost);
    ASSERT_GE(lost, 0) << "the board itself was lost";
    if (waitReplicas > 0) {
        EXPECT_EQ(lost, 0) << "of " << traffic.answered() << " answered posts";
    }
    for (const auto& [status, count] : traffic.failures()) {
        EXPECT_EQ(status, 503) << count << " requests: the service answers 503 while it has no primary";
    }
}

INSTANTIATE_TEST_SUITE_P(Replicas, LeaderboardFailoverTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "WaitReplicas" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace leaderboard
