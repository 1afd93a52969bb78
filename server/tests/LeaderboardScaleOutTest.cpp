// The deployment that scales: three service processes behind HAProxy over one Redis with the
// append-only file. One process is killed with -9 while players post and read through the balancer.
#include "Balancer.h"
#include "RedisServer.h"
#include "ServiceProcess.h"
#include "Traffic.h"
#include "leaderboard/RedisScoreStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace leaderboard {
namespace {

// Runs three service processes over one Redis with a balancer in front, lets Traffic post and read
// through it, and kills one process midway. Afterwards no answered post may be missing from Redis,
// and no request may have failed once the health check had time to drop the dead process. Failures
// before that point are allowed and only printed. Each phase waits for a number of answered posts,
// so it sees real load however fast the machine is.
const BoardCodes kBoard{"scaleOutWriteCode_0000000000000000000000000A", "00000000000000000000005c"};

TEST(LeaderboardScaleOutTest, AServiceKilledBehindTheBalancerLosesNoAnsweredPost) {
    test::RedisServer redis;
    const std::string store = "redis://127.0.0.1:" + std::to_string(redis.port());
    // Added before any service starts; the board stays in Redis when this temporary store is gone.
    ASSERT_TRUE(RedisScoreStore("127.0.0.1", redis.port()).addBoard(kBoard));
    // Every connection comes from the balancer's address: the per-address bounds are the balancer's.
    const std::vector<std::string> flags = {"--require-durable",
                                            "--posts-per-minute",
                                            "0",
                                            "--seconds-per-level",
                                            "0",
                                            "--log",
                                            "failures",
                                            "--max-connections-per-address",
                                            "10000"};
    // Declared before the balancer and the traffic, so on every way out, a failed ASSERT included,
    // the traffic ends first and the processes after the balancer.
    std::vector<std::unique_ptr<test::ServiceProcess>> services;
    std::vector<int> ports;
    for (int i = 0; i < 3; ++i) {
        services.push_back(std::make_unique<test::ServiceProcess>(store, flags));
        ports.push_back(services.back()->port());
    }
    test::Balancer balancer(ports);
    test::Traffic traffic(balancer.port(), kBoard, 4, 2);

    ASSERT_TRUE(test::Traffic::waitFor([&] { return traffic.answered() >= 600; }));
    // Taken before the kill, so a failure the kill causes cannot get a time earlier than this.
    const auto killedAt = test::Traffic::Clock::now();
    services[1]->kill();
    // Read after the kill, so the 600 further answers cannot include any that were already in.
    const std::size_t answeredAtKill = traffic.answered();
    ASSERT_TRUE(test::Traffic::waitFor([&] { return traffic.answered() >= answeredAtKill + 600; }))
        << "the other two serve on";
    // Past the health check the killed process is out: every request from then on must succeed.
    std::this_thread::sleep_for(test::Balancer::kHealthCheckTime * 2);
    // Has to be read after the sleep: the same figure at the end means that nothing failed in
    // between.
    const std::size_t failedAfterCheck = traffic.failed();
    const std::size_t answeredAfterCheck = traffic.answered();
    ASSERT_TRUE(test::Traffic::waitFor([&] { return traffic.answered() >= answeredAfterCheck + 300; }));
    // Stopped before the comparison, so the figures read below no longer change.
    traffic.stop();

    RedisScoreStore check("127.0.0.1", redis.port());
    const long lost = traffic.lostFrom(check);
    const std::vector<test::Traffic::Clock::time_point> failures = traffic.failureTimes();
    // Without failures max_element would return the end iterator, which must not be dereferenced,
    // so 0 is printed instead.
    const double lastFailureMs = failures.empty()
                                     ? 0.0
                                     : std::chrono::duration<double, std::milli>(
                                           *std::max_element(failures.begin(), failures.end()) - killedAt)
                                           .count();
    std::printf("answered %zu posts, %zu requests failed (the last %.0f ms after the kill), %ld posts lost\n",
                traffic.answered(), traffic.failed(), lastFailureMs, lost);
    EXPECT_EQ(lost, 0) << "of " << traffic.answered() << " answered posts";
    EXPECT_EQ(traffic.failed(), failedAfterCheck)
        << "a request failed after the health check took the process out";
}

}  // namespace
}  // namespace leaderboard
