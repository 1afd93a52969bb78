/*
 * Runs the HTTP clients against a real server inside the test process and checks which kind of
 * result each answer ends in. The fixture starts the server on its own thread before a test and
 * joins it afterwards, while the client is driven from the test's thread: get() hands back a
 * shared request, and repeated poll() calls move it along until isDone() turns true and result()
 * is read. A small body cap and a short total time-out in the fixture's settings make the failure
 * cases end quickly. Two plain tests, for settings read from JSON and for the headless client,
 * need no server.
 */
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessHttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using engine::CurlHttpClient;
using engine::HttpRequest;
using engine::HttpResult;
using Kind = engine::HttpResult::Kind;

constexpr std::size_t kCap = 1024;  // body-size cap of the tests' client

// A local server on 127.0.0.1 with an ephemeral port.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Get("/hello", [](const auto&, auto& res) { res.set_content("hello there", "text/plain"); });
        server_.Get("/missing", [](const auto&, auto& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // 65536 bytes, sent with a Content-Length, so the client can tell from the header that the
        // body is too long. /big-chunked carries no length, so there the excess shows only while
        // the data arrives.
        server_.Get("/big", [](const auto&, auto& res) {
            res.set_content(std::string(64 * kCap, 'x'), "text/plain");
        });
        server_.Get("/big-chunked", [](const auto&, auto& res) {
            // The server calls this again and again with the number of bytes sent so far: 256
            // pieces of 256 bytes reach 65536, then done() closes the body. When the client hangs
            // up early, write() returns false and that ends the response.
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                const std::string chunk(kCap / 4, 'y');
                if (offset < 64 * kCap) return sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        // 1048577 bytes, one more than 1 MiB, so it is the shortest body that a 1 MiB limit must
        // refuse.
        server_.Get("/over-the-default-cap", [](const auto&, auto& res) {
            res.set_content(std::string((1 << 20) + 1, 'o'), "text/plain");
        });
        server_.Get("/exactly-cap",
                    [](const auto&, auto& res) { res.set_content(std::string(kCap, 'z'), "text/plain"); });
        // Holds its server thread until TearDown() sets testEnded_. The predicate keeps a spurious
        // wake-up from answering early, and lets a request that arrives after the flag is set
        // return at once.
        server_.Get("/silent", [this](const auto&, auto&) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return testEnded_; });
        });
        server_.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/hostname"); });
        server_.Get("/to-hello", [](const auto&, auto& res) { res.set_redirect("/hello"); });
        // An idle connection kept open by a client occupies a server worker for a second at most.
        server_.set_keep_alive_timeout(1);
        // Binding happens before the thread starts, so port_ is already final when url() or the
        // server thread needs it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the server runs, so TearDown must not come before that.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }

    // Runs after the test body, so its local client is already gone. The waiting handlers must be
    // released before the join: the listening thread returns only when its workers have finished,
    // and one stuck in /silent would block it for good.
    void TearDown() override {
        {
            // Changed under the mutex so that a handler between testing the flag and falling
            // asleep cannot miss the notification.
            std::lock_guard lock(mutex_);
            testEnded_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Polls like the frame loop until the request ends; a guard, not a timing check.
    static HttpResult finish(engine::HttpClient& client, const std::shared_ptr<HttpRequest>& request) {
        // At least 10 s of polling, far beyond the fixture's total time-out of 0.3 s, so running
        // out means the client never finished the request.
        for (int i = 0; i < 10000 && !request->isDone(); ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns a result.
        EXPECT_TRUE(request->isDone()) << "the request never ended";
        return request->result();
    }

    engine::HttpSettings settings_{
        .connectTimeoutSeconds = 2, .totalTimeoutSeconds = 0.3, .maxBodyBytes = kCap};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool testEnded_ = false;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port asks the system for a free port, which getsockname() then reads back.
    // The socket never listens, and after the close a connection to that port is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_F(HttpClientTest, SuccessKeepsStatusAndBody) {
    CurlHttpClient client(settings_);
    const auto request = client.get(url("/hello"));
    // get() only starts the transfer. Completion is seen through poll(), so the request is still
    // open here, however fast the server is.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client.activeCount(), 1u);
    const HttpResult result = finish(client, request);
    EXPECT_EQ(result.kind, Kind::Success);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello there");
    EXPECT_EQ(request->progress(), 1.0f);
    // A finished request leaves the count even though the test still holds it.
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpClientTest, AnErrorStatusIsAnHttpErrorWithItsBody) {
    CurlHttpClient client(settings_);
    const HttpResult result = finish(client, client.get(url("/missing")));
    EXPECT_EQ(result.kind, Kind::HttpError);
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.body, "no such page");
    // Unlike a network error, an error status keeps the server's body and adds an error text to
    // it.
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, ABodyOverTheCapIsANetworkError) {
    CurlHttpClient client(settings_);
    for (const char* path : {"/big", "/big-chunked"}) {
        const HttpResult result = finish(client, client.get(url(path)));
        EXPECT_EQ(result.kind, Kind::NetworkError) << path;
        EXPECT_EQ(result.error, "the response body is larger than 1024 bytes") << path;
        // What arrived before the limit was hit is dropped, not handed over as a truncated body.
        EXPECT_TRUE(result.body.empty()) << path;
    }
    // The cap is inclusive: 1024 bytes pass.
    const HttpResult atCap = finish(client, client.get(url("/exactly-cap")));
    EXPECT_EQ(atCap.kind, Kind::Success);
    EXPECT_EQ(atCap.body.size(), kCap);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
    CurlHttpClient client(settings_);
    const HttpResult result = finish(client, client.get(url("/silent")));
    EXPECT_EQ(result.kind, Kind::NetworkError);
    // The first letter is left out so that both "Timeout" and "timeout" match.
    EXPECT_NE(result.error.find("imeout"), std::string::npos) << result.error;
}

TEST_F(HttpClientTest, ARefusedConnectionIsANetworkError) {
    CurlHttpClient client(settings_);
    const HttpResult result =
        finish(client, client.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/leaderboard"));
    EXPECT_EQ(result.kind, Kind::NetworkError);
    // Zero stands for no response at all, as no status line was ever received.
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error.find("onnect"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("/leaderboard"), std::string::npos) << "the URL's path may hold access codes";
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpokenRedirectsIncluded) {
    CurlHttpClient client(settings_);
    // curl can be built to speak file, ftp and gopher, so the client has to restrict the schemes
    // itself. /to-file starts as plain http and leaves it only through the redirect, which needs
    // the same restriction; the empty string has no scheme at all.
    for (const std::string& target : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                                      std::string("gopher://127.0.0.1/"), url("/to-file"), std::string("")}) {
        const HttpResult result = finish(client, client.get(target));
        EXPECT_EQ(result.kind, Kind::NetworkError) << target;
        EXPECT_TRUE(result.body.empty()) << target;
    }
    // Redirects as such are followed, so the failure of /to-file comes from its target.
    const HttpResult followed = finish(client, client.get(url("/to-hello")));
    EXPECT_EQ(followed.kind, Kind::Success);
    EXPECT_EQ(followed.body, "hello there");
}

TEST_F(HttpClientTest, TransfersRunSideBySide) {
    CurlHttpClient client(settings_);
    const auto slow = client.get(url("/silent"));
    const auto quick = client.get(url("/hello"));
    const auto missing = client.get(url("/missing"));
    EXPECT_EQ(client.activeCount(), 3u);
    // Polling for one request drives the others too. /silent was started first and still does not
    // hold up these two.
    EXPECT_EQ(finish(client, quick).kind, Kind::Success);
    EXPECT_EQ(finish(client, missing).kind, Kind::HttpError);
    EXPECT_EQ(finish(client, slow).kind, Kind::NetworkError);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientEndsRequestsInFlight) {
    std::shared_ptr<HttpRequest> request;
    {
        CurlHttpClient client(settings_);
        request = client.get(url("/silent"));
        for (int i = 0; i < 20; ++i) client.poll();  // connected and waiting for the answer
    }
    // The request outlives its client through the shared pointer, so the destructor must complete
    // it; otherwise a holder would wait for a result that no later poll could bring.
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result().kind, Kind::NetworkError);
    EXPECT_NE(request->result().error.find("cancelled"), std::string::npos);
}

TEST(HttpSettingsTest, TheSettingsTimeOutsAndCapWithDefaultsForWhatIsMissing) {
    std::string error;
    const auto settings =
        engine::Settings::fromJson(R"({"http": {"totalTimeoutSeconds": 2.5, "maxBodyBytes": 4096}})", error);
    ASSERT_TRUE(settings) << error;
    const engine::HttpSettings http = engine::HttpSettings::fromSettings(*settings);
    // The JSON leaves this key out, so the default must survive next to the two values that are
    // given.
    EXPECT_EQ(http.connectTimeoutSeconds, engine::HttpSettings{}.connectTimeoutSeconds);
    EXPECT_EQ(http.totalTimeoutSeconds, 2.5);
    EXPECT_EQ(http.maxBodyBytes, 4096u);
}

TEST(HeadlessHttpClientTest, EveryRequestFailsAtOnceWithoutANetwork) {
    engine::HeadlessHttpClient client;
    const auto request = client.get("http://127.0.0.1:1/never");
    // No poll() comes before this: the request is already finished when get() returns it.
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result().kind, Kind::NetworkError);
    EXPECT_FALSE(request->result().error.empty());
    EXPECT_EQ(client.activeCount(), 0u);
}

}  // namespace

// The game's client takes its limits from the settings (HttpSettings::fromSettings, as the app makes
// it), where a value outside its range is refused: -1 would have lifted the body limit, 1e300 made the
// time-out a day.
TEST_F(HttpClientTest, SettingsCannotLiftTheClientsLimits) {
    std::string error;
    std::optional<engine::Settings> settings =
        engine::Settings::fromJson(R"({"http": {"maxBodyBytes": -1, "totalTimeoutSeconds": 1e300}})", error);
    ASSERT_TRUE(settings) << error;
    // Must exist before the next line, where the refused values are reported. Parsing has already
    // accepted them as valid JSON numbers.
    engine::log::ScopedCapture log;
    CurlHttpClient client(engine::HttpSettings::fromSettings(*settings));
    EXPECT_TRUE(log.contains("'http.maxBodyBytes' must be from"));
    EXPECT_TRUE(log.contains("'http.totalTimeoutSeconds' must be from"));
    const HttpResult result = finish(client, client.get(url("/over-the-default-cap")));
    EXPECT_EQ(result.kind, Kind::NetworkError) << "the default body limit of 1 MiB holds";
}
