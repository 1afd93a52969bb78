// The game's protocol over real loopback HTTP, against the in-process service on both stores.
#include "InProcessService.h"
#include "StoreBackend.h"
#include "leaderboard/PlayerName.h"

#include <gtest/gtest.h>

namespace leaderboard {
namespace {

using test::BackendKind;

// Sends HTTP requests to a service running inside the test process and checks statuses, bodies,
// headers and log lines. The parameterized fixture opens a store, adds one known board and starts
// a service on it, so requests travel from the client through the service to the store and back.
// Tests of refusals finish by reading the ranking, which has to be empty still. A second fixture
// has a store without a board, and its tests start services with their own origin settings or time
// limits.
constexpr std::size_t kCap = 5;
// The write code has 44 characters and the read code 24, the lengths that the made-up unknown
// codes in the tests below copy.
const BoardCodes kBoard{"Gm7_writeCodeOfTheTestBoard_0123456789abcdef", "0123456789abcdef01234567"};
const std::string kPost = "/lb/" + kBoard.writeCode + "/add-pipe/";
const std::string kRanking = "/lb/" + kBoard.readCode + "/pipe";

class LeaderboardHttpTest : public testing::TestWithParam<BackendKind> {
  protected:
    // The order matters: the board has to be in the store before requests name it, and the service
    // works on *store_, so the store has to exist first and outlive it.
    void SetUp() override {
        store_ = backend_.open();
        ASSERT_TRUE(store_->addBoard(kBoard));
        service_ = std::make_unique<test::InProcessService>(*store_, LeaderboardService::Settings{kCap, {}});
        client_ = service_->client();
    }

    // Returns -1 when no answer came at all, which equals no HTTP status, so a dropped connection
    // fails the comparison.
    int status(const std::string& target) {
        const httplib::Result result = client_->Get(target);
        return result ? result->status : -1;
    }

    std::string body(const std::string& target) {
        const httplib::Result result = client_->Get(target);
        if (!result) return "<no answer>";
        // Reports the length of the target and not its text, which may contain one of the board's
        // codes.
        EXPECT_EQ(result->status, 200) << "for a GET of a " << target.size() << "-byte target";
        return result->body;
    }

    // Members are destroyed in reverse order: the client goes first, then the service, then the
    // store it uses, and the backend last.
    test::StoreBackend backend_{GetParam()};
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<test::InProcessService> service_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_P(LeaderboardHttpTest, ProbeIsAnsweredAtTheRoot) {
    EXPECT_EQ(body("/"), "OK\n");
    EXPECT_EQ(body("/?t=1"), "OK\n");
}

TEST_P(LeaderboardHttpTest, PostsComeBackInRankingOrder) {
    // Names as the game escapes them: a space as "+", other punctuation as "%" and two hex digits.
    for (const char* post :
         {"Ann/7", "Bob+Z./12", "Ann/3", "%5b_%5d/7", "Ann/9", "a%5cb/7", "Al/0", "Zoe/7"}) {
        EXPECT_EQ(body(kPost + post), "OK\n") << post;
    }
    // Ann's best of 7, 3 and 9 counts. The three names at 7 come in byte order, Z before [ before
    // a, and not in the order they were posted. Al's 0 would be the sixth line and is cut.
    EXPECT_EQ(body(kRanking), "Bob Z.|12\nAnn|9\nZoe|7\n[_]|7\na\\b|7\n");  // capped at kCap lines
}

TEST_P(LeaderboardHttpTest, RankingOfANewBoardIsEmpty) {
    EXPECT_EQ(body(kRanking), "");
}

TEST_P(LeaderboardHttpTest, RefusedPostsNeverReachTheStore) {
    struct Refused {
        std::string tail;
        const char* why;
    };
    // Each tail follows the valid write code, so the name or the level is the only ground for
    // refusal. The limits are tested just past their edge: one byte over kMaxNameBytes, and
    // 2147483648, one more than the largest 32-bit int.
    const Refused cases[] = {
        {"a%7cb/5", "vertical bar"},
        {"a%09b/5", "tab"},
        {"a%0ab/5", "line feed"},
        {"a%0db/5", "carriage return"},
        {"a|b/5", "vertical bar sent unescaped"},
        {"/5", "empty name"},
        {std::string(kMaxNameBytes + 1, 'n') + "/5", "name too long"},
        {"+Ann/5", "leading space"},
        {"Ann+/5", "trailing space"},
        {"R2D2/5", "digits"},
        {"a%2bb/5", "plus sign"},
        {"a%zzb/5", "broken escape"},
        {"J%c3%a9r%c3%b4me/5", "letters outside ASCII"},
        {"Ann/", "no level"},
        {"Ann/five", "level not a number"},
        {"Ann/-1", "negative level"},
        {"Ann/2147483648", "level beyond a 32-bit int"},
        {"Ann/99999999999999999999", "level overflowing any int"},
        {"Ann/1.5", "fractional level"},
        {"Ann/%35", "escaped digit"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(status(kPost + c.tail), 400);
    }
    // A 400 alone would not show that nothing was stored; the empty ranking does.
    EXPECT_EQ(body(kRanking), "");
}

TEST_P(LeaderboardHttpTest, UnknownCodesAndPathsAreNotFound) {
    // Both codes have the right length and characters that valid codes may use, so the 404 comes
    // from there being no such board and not from a malformed code.
    const std::string unknownWrite = "/lb/" + std::string(44, 'x') + "/add-pipe/Ann/5";
    const std::string unknownRead = "/lb/" + std::string(24, 'f') + "/pipe";
    const std::string targets[] = {
        unknownWrite,
        unknownRead,
        "/lb/" + kBoard.readCode + "/add-pipe/Ann/5",  // a read code cannot post
        "/lb/" + kBoard.writeCode + "/pipe",           // a write code does not read
        "/lb/short/pipe",
        "/lb/" + kBoard.readCode + "/pipe/",
        "/lb/" + kBoard.readCode + "/Pipe",
        kPost + "Ann/5/extra",
        "/lb/",
        "/lb",
        "/favicon.ico",
    };
    for (const std::string& target : targets) {
        // The minimum keeps the start of the substring in range: the 4 bytes of "/lb/" are shown
        // whole, while longer targets show their last 8.
        SCOPED_TRACE("target of " + std::to_string(target.size()) + " bytes ending in " +
                     target.substr(target.size() - std::min<std::size_t>(target.size(), 8)));
        EXPECT_EQ(status(target), 404);
    }
    EXPECT_EQ(body(kRanking), "");
}

TEST_P(LeaderboardHttpTest, OddRequestsGetAClearRefusalAndTheServiceGoesOn) {
    struct Odd {
        std::string bytes;
        const char* expected;  // the start of the status line
        const char* why;
    };
    // The lambda is called on the spot and builds 3000 header lines of 104 to 107 bytes each,
    // about 320,000 bytes together. The last "\r\n" ends the headers, so the request is complete
    // and is refused for its size alone.
    const std::string headerFlood = "GET / HTTP/1.1\r\nHost: x\r\n" + [] {
        std::string lines;
        for (int i = 0; i < 3000; ++i)
            lines += "X-Filler-" + std::to_string(i) + ": " + std::string(90, 'f') + "\r\n";
        return lines;
    }() + "\r\n";
    // In the first case the slash comes on top of kMaxTargetBytes letters, so the target is
    // exactly one byte over the bound.
    const Odd cases[] = {
        {"GET /" + std::string(LeaderboardService::kMaxTargetBytes, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 414", "target over the service's bound"},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414",
         "target over the library's bound"},
        {headerFlood, "HTTP/1.1 400", "300 KB of headers"},
        {"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\nhello world", "HTTP/1.1 413", "a body"},
        {"GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "HTTP/1.1 413", "a chunked body"},
        {"POST " + kPost + "Ann/5 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405", "POST"},
        {"DELETE " + kRanking + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405", "DELETE"},
        {"complete nonsense\r\n\r\n", "HTTP/1.1 400", "not HTTP"},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.why);
        // Raw bytes are sent because an HTTP client library would not produce most of these
        // requests.
        const std::string answer = test::exchangeRaw(service_->port(), c.bytes);
        EXPECT_TRUE(answer.starts_with(c.expected)) << answer.substr(0, 40);
        EXPECT_EQ(answer.find("<still open>"), std::string::npos)
            << "the connection is closed after a refusal";
        // A normal request after each odd one shows that the service still answers.
        EXPECT_EQ(body("/"), "OK\n");
    }
    EXPECT_EQ(body(kRanking), "") << "no refused request stored anything";
}

TEST_P(LeaderboardHttpTest, OneConnectionServesRequestsSentTogether) {
    // HTTP/1.1 keeps a connection open by default, so the first request leaves it usable for the
    // second, whose "Connection: close" then ends the exchange.
    const std::string twoProbes =
        "GET / HTTP/1.1\r\nHost: x\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const std::string answer = test::exchangeRaw(service_->port(), twoProbes);
    const std::size_t first = answer.find("HTTP/1.1 200");
    ASSERT_NE(first, std::string::npos) << answer;
    // The search starts one character after the first status line, so the same line cannot be
    // found twice.
    EXPECT_NE(answer.find("HTTP/1.1 200", first + 1), std::string::npos) << answer;
}

TEST_P(LeaderboardHttpTest, LogShowsNeitherCodesNorNames) {
    body(kPost + "Zanzibar/5");
    body(kRanking);
    status("/lb/" + std::string(44, 'q') + "/add-pipe/Quixote/5");
    // Three requests were made above, hence three log lines.
    const std::string log = service_->logText(3);
    EXPECT_NE(log.find("method=GET route=post status=200 ms="), std::string::npos) << log;
    EXPECT_NE(log.find("method=GET route=ranking status=200 ms="), std::string::npos) << log;
    EXPECT_NE(log.find("method=GET route=post status=404 ms="), std::string::npos) << log;
    // The unknown code and the name sent with it are looked for too, since a refused request must
    // not reveal them either.
    for (const std::string& secret : {kBoard.writeCode, kBoard.readCode, std::string(44, 'q'),
                                      std::string("Zanzibar"), std::string("Quixote")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log shows a code or a name";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardHttpTest, test::kBothBackends, test::backendName);

// The service's own handling, the same on any store: shown here on SQLite.
class LeaderboardHttpEdgeTest : public testing::Test {
  protected:
    test::StoreBackend backend_{BackendKind::Sqlite};
    // Initialized from backend_, which therefore has to be declared above it.
    std::unique_ptr<ScoreStore> store_ = backend_.open();
};

TEST_F(LeaderboardHttpEdgeTest, CorsHeadersOnlyForTheConfiguredOrigin) {
    std::string error;
    const std::optional<CorsPolicy> cors = CorsPolicy::forOrigin("https://play.example.com", error);
    ASSERT_TRUE(cors) << error;
    test::InProcessService service(*store_, {kCap, *cors});
    const auto client = service.client();

    const auto allowed = client->Get("/", {{"Origin", "https://play.example.com"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example.com");
    EXPECT_EQ(allowed->get_header_value("Vary"), "Origin");

    // A foreign origin still gets an answer, but without the header that would let a browser hand
    // it to the page.
    const auto other = client->Get("/", {{"Origin", "https://evil.example.com"}});
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));

    // No board was added to this store, yet the preflight for a ranking gets 204: it is answered
    // without regard to whether the board exists.
    const auto preflight = client->Options(
        kRanking, {{"Origin", "https://play.example.com"}, {"Access-Control-Request-Method", "GET"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://play.example.com");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET");
    EXPECT_TRUE(preflight->has_header("Access-Control-Max-Age"));
}

TEST_F(LeaderboardHttpEdgeTest, NoCorsHeadersWithoutAConfiguredOrigin) {
    test::InProcessService service(*store_, {kCap, {}});
    const auto client = service.client();
    const auto reply = client->Get("/", {{"Origin", "https://play.example.com"}});
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->has_header("Access-Control-Allow-Origin"));
    // The preflight is answered 204 here too; the missing headers are what tells the browser no.
    const auto preflight = client->Options("/", {{"Origin", "https://play.example.com"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Methods"));
}

TEST_F(LeaderboardHttpEdgeTest, EveryReplyForbidsCaching) {
    test::InProcessService service(*store_, {kCap, {}});
    const auto reply = service.client()->Get("/");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-store");
}

TEST_F(LeaderboardHttpEdgeTest, ARequestThatStallsIsDropped) {
    HttpLimits limits;
    // The limit of 200 ms is far below the 10 seconds the raw exchange waits, so a slow machine
    // does not make a closed connection look like an open one.
    limits.requestTime = std::chrono::milliseconds(200);
    test::InProcessService service(*store_, {kCap, {}}, limits);
    // Half a request line and then nothing: the service must give up and close, not wait forever.
    const std::string answer = test::exchangeRaw(service.port(), "GET / HT", std::chrono::seconds(10));
    EXPECT_EQ(answer.find("<still open>"), std::string::npos);
    EXPECT_EQ(service.client()->Get("/")->status, 200);
}

}  // namespace
}  // namespace leaderboard
