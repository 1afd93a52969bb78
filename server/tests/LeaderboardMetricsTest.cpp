// GET /metrics of the real program, and the log's line form.
#include "ServiceProcess.h"
#include "StoreBackend.h"
#include "leaderboard/RequestLog.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>

namespace leaderboard {
namespace {

// Starts the service as a separate process over a SQLite store, sends it HTTP requests and reads
// the figures back from /metrics, first on the players' address and then on one of its own. The
// fixture adds the board before a process starts and passes the backend on by its store argument,
// so the process finds the board there. The expected counts are exact, so each test starts its own
// processes and knows every request they get. The last test needs no process: it writes two
// requests to a RequestLog on a temporary file and checks the lines.
const BoardCodes kBoard{"metricsWriteCode_00000000000000000000000000A", "000000000000000000000e7e"};

// Each call makes a new client and so a new connection. URL encoding is off, so the target goes
// out exactly as written.
httplib::Result get(int port, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    return client.Get(target);
}

class LeaderboardMetricsTest : public testing::Test {
  protected:
    // The store opened here is gone at the end of the statement, but the board stays in the
    // backend.
    void SetUp() override { ASSERT_TRUE(backend_.open()->addBoard(kBoard)); }

    // Gives one probe, one post, two rankings that are found and one 404, for a read code that no
    // board has. The counts expected below follow from these five.
    void playAFewRequests(int port) {
        get(port, "/");
        get(port, "/lb/" + kBoard.writeCode + "/add-pipe/Ann/3");
        get(port, "/lb/" + kBoard.readCode + "/pipe");
        get(port, "/lb/" + kBoard.readCode + "/pipe");
        get(port, "/lb/" + std::string(24, 'f') + "/pipe");
    }

    test::StoreBackend backend_{test::BackendKind::Sqlite};
};

TEST_F(LeaderboardMetricsTest, CountsRequestsByRouteAndStatusWithoutAnyCode) {
    test::ServiceProcess service(backend_.storeArgument(), {});
    playAFewRequests(service.port());
    const httplib::Result metrics = get(service.port(), "/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    const std::string& text = metrics->body;
    // The line feed at the end pins the whole number, as a count of 1 would otherwise also match
    // 10. The +Inf bucket takes in every ranking request whatever its status, hence 2 + 1 = 3.
    for (const char* line : {
             "spinshot_leaderboard_requests_total{route=\"probe\",status=\"200\"} 1\n",
             "spinshot_leaderboard_requests_total{route=\"post\",status=\"200\"} 1\n",
             "spinshot_leaderboard_requests_total{route=\"ranking\",status=\"200\"} 2\n",
             "spinshot_leaderboard_requests_total{route=\"ranking\",status=\"404\"} 1\n",
             "spinshot_leaderboard_request_duration_seconds_bucket{route=\"ranking\",le=\"+Inf\"} 3\n",
             "spinshot_leaderboard_request_duration_seconds_count{route=\"post\"} 1\n",
             "spinshot_leaderboard_store_errors_total{route=\"post\"} 0\n",
             "# TYPE spinshot_leaderboard_request_duration_seconds histogram\n",
             "spinshot_leaderboard_connections_refused_total 0\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
    }
    // The leading line feed finds the sample itself and not a # TYPE line, which has the name
    // further along. What follows the match is then the number that std::stoi reads.
    const std::string open = "\nspinshot_leaderboard_connections_open ";
    ASSERT_NE(text.find(open), std::string::npos) << text;
    EXPECT_GE(std::stoi(text.substr(text.find(open) + open.size())), 1)
        << "the metrics request's own, at least";
    EXPECT_EQ(text.find(kBoard.writeCode), std::string::npos);
    EXPECT_EQ(text.find(kBoard.readCode), std::string::npos);
    EXPECT_EQ(get(service.port(), "/lb/" + kBoard.readCode + "/metrics")->status, 404)
        << "only the exact path";
    EXPECT_EQ(get(service.port(), "/metrics/")->status, 404);
}

// On an address of its own, the figures are not on the players' address at all, and they count the
// connections the players' address refused.
TEST_F(LeaderboardMetricsTest, OnItsOwnAddressTheFiguresAreServedThereOnly) {
    // Port 0 lets the system pick a free port, so the real one is known only from the line the
    // process prints. Gives -1 when that line is absent or different, which also fails the
    // caller's check on the port.
    const auto metricsPortOf = [](test::ServiceProcess& service) {
        const std::optional<std::string> line = service.readLine();
        const std::string prefix = "metrics on http://127.0.0.1:";
        EXPECT_TRUE(line && line->starts_with(prefix)) << line.value_or("(none)");
        return line && line->starts_with(prefix) ? std::stoi(line->substr(prefix.size())) : -1;
    };
    test::ServiceProcess apart(backend_.storeArgument(), {"--metrics-listen", "127.0.0.1:0"});
    EXPECT_GT(metricsPortOf(apart), 0);
    EXPECT_EQ(get(apart.port(), "/metrics")->status, 404);

    test::ServiceProcess service(backend_.storeArgument(),
                                 {"--metrics-listen", "127.0.0.1:0", "--max-connections-per-address", "1"});
    const int metricsPort = metricsPortOf(service);
    ASSERT_GT(metricsPort, 0);
    httplib::Client holder("127.0.0.1", service.port());
    holder.set_keep_alive(true);
    ASSERT_EQ(holder.Get("/")->status, 200);  // and keeps its connection, the address's one
    const httplib::Result refused = get(service.port(), "/");
    // A refused client may see a 503 or just a closed connection, so a result without a response
    // passes too.
    EXPECT_TRUE(!refused || refused->status == 503) << "a second connection from the address is refused";

    const httplib::Result metrics = get(metricsPort, "/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("spinshot_leaderboard_connections_refused_total 1\n"), std::string::npos)
        << metrics->body;
    // Exactly the holder's connection. The one that fetches these figures comes in on the metrics
    // address and is not counted, unlike in the test above.
    EXPECT_NE(metrics->body.find("spinshot_leaderboard_connections_open 1\n"), std::string::npos)
        << metrics->body;
    EXPECT_EQ(get(metricsPort, "/")->status, 404) << "the metrics address serves nothing else";
}

TEST(LeaderboardRequestLog, OneLogfmtLinePerRequestWhateverTheErrorSays) {
    std::FILE* file = std::tmpfile();
    RequestLog log(file, RequestLog::Detail::EveryRequest);
    // 2500 microseconds become ms=2.500. Quotes and backslashes in the error each get a backslash
    // in front and the line feed turns into a space, so one request stays one line.
    log.request({"GET", RequestKind::Post, 503, std::chrono::microseconds(2500), "redis: \"odd\"\nreply\\"});
    // BREW is logged as a dash, and an empty error leaves the error field out.
    log.request({"BREW", RequestKind::Refused, 405, std::chrono::microseconds(10), ""});
    // C requires a repositioning between writing and reading the same stream, and the reading has
    // to start at the first byte.
    std::rewind(file);
    std::string text;
    // c is an int so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    const std::size_t firstEnd = text.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string first = text.substr(0, firstEnd), second = text.substr(firstEnd + 1);
    EXPECT_TRUE(first.starts_with("time=")) << first;
    EXPECT_TRUE(
        first.ends_with(" method=GET route=post status=503 ms=2.500 error=\"redis: \\\"odd\\\" reply\\\\\""))
        << first;
    EXPECT_TRUE(second.ends_with(" method=- route=refused status=405 ms=0.010\n")) << second;
}

}  // namespace
}  // namespace leaderboard
