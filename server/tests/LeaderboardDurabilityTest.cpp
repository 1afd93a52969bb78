// Posts answered 200 must outlive a crash of Redis: the service checks Redis's persistence when it
// starts, and a Redis killed with -9 while posts flow comes back with every answered post.
#include "ChildProcess.h"
#include "RedisServer.h"
#include "ServiceProcess.h"
#include "leaderboard/RedisScoreStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace leaderboard {
namespace {

using namespace std::chrono_literals;
using Persistence = test::RedisServer::Persistence;

const BoardCodes kBoard{"durableWriteCode_00000000000000000000000000A", "000000000000000000000d0d"};
constexpr auto kPatience = 20s;  // for what must happen; never reached when all is well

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
    EXPECT_EQ(refused.readLine(), std::nullopt);
    EXPECT_EQ(refused.exitStatus(), 1);

    test::ServiceProcess warned(store, {});
    EXPECT_NE(warned.log().find("warning: redis keeps snapshots only"), std::string::npos) << warned.log();

    test::RedisServer appendOnly(Persistence::AppendOnly);
    test::ServiceProcess durable("redis://127.0.0.1:" + std::to_string(appendOnly.port()),
                                 {"--require-durable"});
    EXPECT_EQ(durable.log().find("warning"), std::string::npos) << durable.log();
}

// Posters that each post new names, one request after another, and remember every post answered 200.
class Posters {
  public:
    Posters(int port, int count) {
        for (int poster = 0; poster < count; ++poster) {
            threads_.emplace_back([this, port, poster] { post(port, poster); });
        }
    }
    ~Posters() { stop(); }

    void stop() {
        stop_ = true;
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }
    std::size_t answered() const { return answered_; }
    std::size_t failed() const { return failed_; }
    std::map<std::string, int> acknowledged() const {
        std::lock_guard lock(mutex_);
        return acknowledged_;
    }

  private:
    static std::string nameOf(int poster, int index) {
        std::string name = "P";
        name += static_cast<char>('a' + poster);
        for (int i = 0; i < 4; ++i, index /= 26) name += static_cast<char>('a' + index % 26);
        return name;
    }

    void post(int port, int poster) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        const auto deadline = std::chrono::steady_clock::now() + 2 * kPatience;
        for (int index = 0; !stop_ && std::chrono::steady_clock::now() < deadline; ++index) {
            const std::string name = nameOf(poster, index);
            const int level = 1 + index % 97;
            const auto result =
                client.Get("/lb/" + kBoard.writeCode + "/add-pipe/" + name + "/" + std::to_string(level));
            if (result && result->status == 200) {
                std::lock_guard lock(mutex_);
                acknowledged_[name] = level;
                ++answered_;
            } else {
                ++failed_;
                std::this_thread::sleep_for(5ms);
            }
        }
    }

    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> answered_{0};
    std::atomic<std::size_t> failed_{0};
    mutable std::mutex mutex_;
    std::map<std::string, int> acknowledged_;
};

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(LeaderboardDurabilityTest, RedisKilledWhilePostsFlowKeepsEveryAnsweredPost) {
    test::RedisServer redis(Persistence::AppendOnly);
    ASSERT_TRUE(RedisScoreStore("127.0.0.1", redis.port()).addBoard(kBoard));
    test::ServiceProcess service(
        "redis://127.0.0.1:" + std::to_string(redis.port()),
        {"--require-durable", "--posts-per-minute", "0", "--seconds-per-level", "0", "--log", "failures"});
    Posters posters(service.port(), 4);

    ASSERT_TRUE(waitFor([&] { return posters.answered() >= 500; }));
    redis.kill();
    const std::size_t answeredBeforeKill = posters.answered();
    ASSERT_TRUE(waitFor([&] { return posters.failed() >= 20; })) << "posts failed while Redis was down";
    redis.restart();
    ASSERT_TRUE(waitFor([&] { return posters.answered() >= answeredBeforeKill + 500; }))
        << "the service serves again once Redis is back";
    posters.stop();

    const std::map<std::string, int> acknowledged = posters.acknowledged();
    RedisScoreStore store("127.0.0.1", redis.port());
    const std::optional<std::vector<ScoreEntry>> board =
        store.ranking(kBoard.readCode, acknowledged.size() + 100);
    ASSERT_TRUE(board) << "the board itself survived";
    std::map<std::string, int> kept;
    for (const ScoreEntry& entry : *board) kept[entry.name] = entry.level;
    std::size_t lost = 0;
    for (const auto& [name, level] : acknowledged) lost += kept.contains(name) && kept[name] >= level ? 0 : 1;
    std::printf("answered %zu posts (%zu before the kill), %zu failed while Redis was down, %zu lost\n",
                acknowledged.size(), answeredBeforeKill, posters.failed(), lost);
    EXPECT_EQ(lost, 0u) << "of " << acknowledged.size() << " answered posts";
}

}  // namespace
}  // namespace leaderboard
