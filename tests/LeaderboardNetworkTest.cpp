// The leaderboard client over real HTTP (libcurl against a local server on 127.0.0.1) when the service
// misbehaves: it never answers, stalls in the middle of a reply, trickles, sends far too much, sends
// garbage or an error status. Every download ends within the settings' time-outs, with the ranking or
// with its one log line; none leaves the game waiting.
#include "online/LeaderboardManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/factory/StandardEngine.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One GET route per kind of misbehaviour, at /lb/<name>/pipe. The client asks for base address,
// board code and "/pipe", so the code a test passes to download() picks the behaviour.
class HostileBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto pipe = [this](const char* name, httplib::Server::Handler handler) {
            server_.Get(std::string("/lb/") + name + "/pipe", std::move(handler));
        };
        pipe("fine", [](const auto&, auto& res) { res.set_content("Ann|3|x\nBo|9|y\n", "text/plain"); });
        // The handler keeps its server thread until TearDown sets ended_, and only then would a
        // reply go out.
        pipe("silent", [this](const auto&, auto&) { waitForTheEnd(); });
        pipe("stalls", [this](const auto&, auto& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 // The first call sends nine bytes: the whole line
                                                 // "Ann|3" and a second line cut off after its bar.
                                                 // The next call blocks, so the client holds a
                                                 // readable line but no complete reply.
                                                 if (offset == 0) return sink.write("Ann|3\nBo|", 9);
                                                 waitForTheEnd();
                                                 return false;
                                             });
        });
        pipe("trickles", [this](const auto&, auto& res) {
            res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                // A byte every 40 ms means the transfer is never idle for long, so only the limit
                // on its total time ends it, after about a dozen bytes.
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                return !ended_ && sink.write("A", 1);
            });
        });
        pipe("huge",
             [](const auto&, auto& res) { res.set_content(std::string(10 << 20, 'x'), "text/plain"); });
        pipe("garbage", [](const auto&, auto& res) {
            std::string noise;
            // 7919 is odd, so every byte value turns up, bars and line feeds included. Each byte
            // is 17 below the one before (modulo 256), so a bar is always followed by 'k' and no
            // line of noise has a readable level.
            for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919) % 256);
            res.set_content(noise + "\nOk|5\n", "application/octet-stream");
        });
        // The body is a valid ranking, so the status alone has to make this download fail.
        pipe("broken", [](const auto&, auto& res) {
            res.status = 500;
            res.set_content("Ann|3\n", "text/plain");
        });
        // The port is known before the server listens, and backends() writes it into the base
        // address.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // This has to come before the join: the blocked handlers leave their loops only on this
        // flag, and the server's thread waits for them.
        ended_ = true;
        server_.stop();
        thread_.join();
    }
    void waitForTheEnd() {
        while (!ended_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    engine::EngineBackends backends() const {
        std::string error;
        // Half a second for a whole transfer lies well inside the three seconds or more that
        // download() waits.
        const std::string json = R"({"http": {"connectTimeoutSeconds": 1, "totalTimeoutSeconds": 0.5},
            "leaderboard": {"baseUrl": "http://127.0.0.1:)" +
                                 std::to_string(port_) + R"(/lb/", "readCode": "", "writeCode": "w"}})";
        engine::EngineBackends result;
        result.settings = std::make_unique<engine::Settings>(*engine::Settings::fromJson(json, error));
        result.http =
            std::make_unique<engine::CurlHttpClient>(engine::HttpSettings::fromSettings(*result.settings));
        return result;
    }

    // Asks for the ranking of board `code`; the entries when they arrived, nothing when the download
    // failed. Frames run in real time, as the game's would.
    std::optional<std::vector<std::string>> download(const std::string& code, bool& logged) {
        engine::StandardEngine engine(backends());
        auto* client = engine.world().createObject("Leaderboard")->addComponent<LeaderboardManager>();
        client->ConfigureFrom(engine.settings());
        // Set after ConfigureFrom, so the empty readCode of the settings cannot replace it.
        client->leaderboardPublicCode = code;
        engine::log::ScopedCapture log;
        std::optional<std::vector<std::string>> entries;
        client->GetPlayerLeaderboardData([&](std::vector<Tarnwick::PlayerLeaderboardData> list) {
            // Filled before the loop, so an empty ranking still counts as an answer and not as a
            // failure.
            entries.emplace();
            for (const auto& entry : list) entries->push_back(entry.Name + "=" + std::to_string(entry.Level));
        });
        // 600 turns of at least 5 ms each; running out of them means the download neither answered
        // nor logged.
        for (int i = 0; i < 600 && !entries && !log.contains("Error downloading: "); ++i) {
            engine.runFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        logged = log.contains("Error downloading: ");
        EXPECT_TRUE(entries || logged) << code << ": the download never ended";
        return entries;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> ended_ = false;
};

}  // namespace

TEST_F(HostileBoard, EveryDownloadEndsWithTheRankingOrOneLogLine) {
    struct Case {
        const char* code;
        std::optional<std::vector<std::string>> expected;  // nothing: the download fails
    };
    const Case cases[] = {
        {"fine", std::vector<std::string>{"Bo=9", "Ann=3"}},
        {"silent", std::nullopt},
        {"stalls", std::nullopt},
        {"trickles", std::nullopt},
        {"huge", std::nullopt},  // over the client's body cap
        {"garbage", std::vector<std::string>{"Ok=5"}},
        {"broken", std::nullopt},
    };
    // The cases share one server, and the handlers of "silent" and "stalls" are still blocked
    // while the later ones run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        bool logged = false;
        EXPECT_EQ(download(c.code, logged), c.expected);
        // Exactly one of the two outcomes: a ranking that arrives must not log the error as well.
        EXPECT_EQ(logged, !c.expected.has_value());
    }
}
