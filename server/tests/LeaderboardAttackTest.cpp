// Hostile clients against the real program: connections that trickle their headers a byte at a time
// and ten thousand that connect and send nothing, all from 127.0.0.2, while honest players on
// 127.0.0.1 post and read. The service must drop the tricklers at the request-head deadline, refuse
// the connections over its bound at once, and answer every honest request.
#include "ServiceProcess.h"
#include "StoreBackend.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace leaderboard {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const BoardCodes kBoard{"attackWriteCode_00000000000000000000000000AB", "00000000000000000000a77a"};
constexpr const char* kAttacker = "127.0.0.2";
constexpr int kTricklers = 200;
constexpr int kIdle = 10000;
constexpr int kPerAddress = 300;  // above the tricklers, so they get in and meet the head deadline
constexpr auto kHeadTime = 3s;
constexpr auto kTrickleEvery = 250ms;  // well within any idle time-out: only a head deadline stops it
constexpr auto kPatience = 20s;        // for anything that must happen; never reached when all is well

// Ten thousand sockets need more than the usual soft limit of 1024 descriptors.
void raiseDescriptorLimit() {
    // Raising the soft limit to the hard one needs no privilege, and programs started afterwards
    // inherit it, so this must run before the service starts.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::size_t descriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

// A connection to the service from `local`, or -1.
int connectFrom(const char* local, int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, local, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// What the service did to one attacking connection, seen without blocking.
struct Seen {
    bool closed = false;
    std::string received;
};

// Reads until nothing more is waiting, so a reply and a close that has followed it are both
// noticed in one call. An error other than "would block", such as a reset, counts as closed, and a
// closed connection is not read again.
void look(int socket, Seen& seen) {
    char buffer[512];
    while (!seen.closed) {
        const ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            seen.received.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            seen.closed = true;
        } else {
            return;
        }
    }
}

// Keeps sending one header byte to every trickler until each is closed or `stop` turns true.
class Tricklers {
  public:
    explicit Tricklers(int port) {
        // The head lacks its closing empty line, so the bytes trickled later only lengthen X-Slow
        // and the request never becomes complete.
        const std::string start = "GET / HTTP/1.1\r\nHost: spinshot\r\nX-Slow: ";
        for (int i = 0; i < kTricklers; ++i) {
            const int socket = connectFrom(kAttacker, port);
            if (socket < 0) continue;
            send(socket, start.data(), start.size(), MSG_NOSIGNAL);
            sockets_.push_back(socket);
        }
        // seen_ gets its final size before the thread starts, as the thread writes into it without
        // a lock.
        seen_.resize(sockets_.size());
        thread_ = std::thread([this] { trickle(); });
    }
    ~Tricklers() {
        stop_ = true;
        thread_.join();
        for (int socket : sockets_) close(socket);
    }

    std::size_t opened() const { return sockets_.size(); }
    std::size_t open() const { return open_; }
    void stop() {
        stop_ = true;
        thread_.join();
        // Puts a thread that does nothing in place of the joined one, so that the destructor has
        // something to join; joining twice would throw.
        thread_ = std::thread([] {});
    }
    // Read this only after stop(): until the thread is joined, it may still be changing the
    // entries.
    const std::vector<Seen>& seen() const { return seen_; }

  private:
    void trickle() {
        const auto deadline = Clock::now() + kPatience;
        while (!stop_ && Clock::now() < deadline) {
            std::size_t open = 0;
            for (std::size_t i = 0; i < sockets_.size(); ++i) {
                look(sockets_[i], seen_[i]);
                if (seen_[i].closed) continue;
                if (send(sockets_[i], "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) seen_[i].closed = true;
                open += seen_[i].closed ? 0 : 1;
            }
            open_ = open;
            if (open == 0) return;
            std::this_thread::sleep_for(kTrickleEvery);
        }
    }

    std::vector<int> sockets_;
    std::vector<Seen> seen_;
    std::atomic<bool> stop_{false};
    // Starts at the full number, so that a reader asking before the first pass does not take the
    // tricklers for gone.
    std::atomic<std::size_t> open_{kTricklers};
    std::thread thread_;
};

struct HonestResults {
    int requests = 0;
    int failed = 0;
    std::vector<double> milliseconds;
};

// Honest players, each request on a new connection as the game makes them: a probe, a post, a ranking.
void playHonestly(int port, int players, const std::function<bool()>& goOn, HonestResults& results) {
    std::mutex mutex;
    std::vector<std::thread> threads;
    for (int player = 0; player < players; ++player) {
        threads.emplace_back([&, player] {
            const std::string name = std::string("Honest") + static_cast<char>('a' + player);
            const std::string targets[] = {"/", "/lb/" + kBoard.writeCode + "/add-pipe/" + name + "/1",
                                           "/lb/" + kBoard.readCode + "/pipe"};
            // Goes on as long as goOn() says, and for at least 30 requests, which is 10 rounds of
            // the three targets. With 4 players that makes the 120 requests the test expects at
            // least.
            for (int i = 0; goOn() || i < 30; ++i) {
                httplib::Client client("127.0.0.1", port);
                client.set_url_encode(false);
                client.set_read_timeout(10, 0);
                const auto start = Clock::now();
                const httplib::Result result = client.Get(targets[i % 3]);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // One lock guards the results for all players. It is taken after the time is
                // measured, so waiting for it is not counted as latency.
                std::lock_guard lock(mutex);
                ++results.requests;
                if (!result || result->status != 200) ++results.failed;
                results.milliseconds.push_back(ms);
            }
        });
    }
    // The threads hold references to locals and to `results`, so they must end before this
    // returns.
    for (std::thread& thread : threads) thread.join();
}

// Takes a copy in order to sort it. With 120 values a share of 0.5 gives index 60 and 0.99 gives
// index 118; 1.0 would give 120, so it is cut to 119, the largest value.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

TEST(LeaderboardAttackTest, TricklersAreDroppedIdlersRefusedAndHonestPlayersServed) {
    raiseDescriptorLimit();
    // 10000 idlers, 200 tricklers and 256 spare descriptors make 10456.
    if (descriptorLimit() < kIdle + kTricklers + 256) GTEST_SKIP() << "the descriptor limit is too low";
    test::StoreBackend backend(test::BackendKind::Sqlite);
    ASSERT_TRUE(backend.open()->addBoard(kBoard));
    test::ServiceProcess service(
        backend.storeArgument(),
        {"--threads", "4", "--max-connections", "2000", "--max-connections-per-address",
         std::to_string(kPerAddress), "--head-time-ms",
         std::to_string(std::chrono::milliseconds(kHeadTime).count()), "--log", "failures",
         "--posts-per-minute", "0"});

    // Declared after the service, so the tricklers are stopped and closed first when the test
    // ends. They connect before the idlers, to take their places under the bound of 300 while
    // there is room.
    Tricklers tricklers(service.port());
    ASSERT_EQ(tricklers.opened(), static_cast<std::size_t>(kTricklers));
    std::vector<int> idle;
    for (int i = 0; i < kIdle; ++i) {
        const int socket = connectFrom(kAttacker, service.port());
        if (socket >= 0) idle.push_back(socket);
    }

    // Honest traffic runs while tricklers are still connected, so its failures and times are those
    // under load.
    HonestResults honest;
    playHonestly(
        service.port(), 4, [&] { return tricklers.open() > 0; }, honest);
    // Joins the thread, without which seen() below could not be read.
    tricklers.stop();

    std::vector<Seen> idleSeen(idle.size());
    const auto deadline = Clock::now() + kPatience;
    std::size_t refused = 0;
    // Counts again from 0 each round, as refusals may still be arriving. The address may hold 300
    // places, so 10000 - 300 = 9700 idlers must get a 503. The comma expression sleeps only when
    // another round is needed.
    do {
        refused = 0;
        for (std::size_t i = 0; i < idle.size(); ++i) {
            look(idle[i], idleSeen[i]);
            refused += idleSeen[i].received.starts_with("HTTP/1.1 503") ? 1 : 0;
        }
    } while (refused < idle.size() - kPerAddress && Clock::now() < deadline &&
             (std::this_thread::sleep_for(50ms), true));
    for (int socket : idle) close(socket);

    std::printf(
        "honest requests: %d, failed %d, p50 %.2f ms, p99 %.2f ms, max %.2f ms; idle refused %zu of %zu\n",
        honest.requests, honest.failed, percentile(honest.milliseconds, 0.5),
        percentile(honest.milliseconds, 0.99), percentile(honest.milliseconds, 1.0), refused, idle.size());
    EXPECT_EQ(honest.failed, 0) << "of " << honest.requests << " honest requests";
    EXPECT_GE(honest.requests, 120);
    EXPECT_EQ(idle.size(), static_cast<std::size_t>(kIdle)) << "every attacking connect went through";
    EXPECT_GE(refused, idle.size() - kPerAddress) << "connections over the address's bound are refused";
    for (const Seen& seen : tricklers.seen()) {
        EXPECT_TRUE(seen.closed) << "a trickler still connected after the head deadline";
        EXPECT_EQ(seen.received.find("200"), std::string::npos) << "a trickler got an answer";
    }
    EXPECT_EQ(httplib::Client("127.0.0.1", service.port()).Get("/")->status, 200);
}

}  // namespace
}  // namespace leaderboard
