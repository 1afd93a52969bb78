// spinshot-leaderboard-static: the service's HTTP server answering every request with one fixed body,
// no store and no routing. What the load test gets from it is the most the machine and the server
// can do for a body of that size, the limit beside which the service's figures are read.
//
//   spinshot-leaderboard-static --body-bytes N [--threads T]
//
// Listens on a free loopback port and prints "listening on http://127.0.0.1:PORT/"; stops on SIGINT
// or SIGTERM.
#include "leaderboard/LeaderboardHttpServer.h"
#include "leaderboard/ShutdownSignals.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    std::map<std::string, std::string> flags;
    for (int i = 1; i + 1 < argc; i += 2) flags[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !flags.contains("--body-bytes")) {
        std::fputs("usage: spinshot-leaderboard-static --body-bytes N [--threads T]\n", stderr);
        return 2;
    }
    std::atomic<leaderboard::LeaderboardHttpServer*> running{nullptr};
    leaderboard::ShutdownSignals signals([&running] {
        if (leaderboard::LeaderboardHttpServer* server = running) server->stop();
    });
    // A body of lines like a ranking's, so that its size is what the service sends.
    std::string text;
    const std::size_t bytes = std::strtoull(flags["--body-bytes"].c_str(), nullptr, 10);
    while (text.size() < bytes) text += "Paaaaa|1234\n";
    text.resize(bytes);
    const auto body = std::make_shared<const std::string>(std::move(text));
    leaderboard::RequestLog log(stderr, leaderboard::RequestLog::Detail::FailuresOnly);
    leaderboard::LeaderboardHttpServer::Settings settings;
    if (flags.contains("--threads"))
        settings.threads = std::strtoull(flags["--threads"].c_str(), nullptr, 10);
    leaderboard::LeaderboardHttpServer server(
        [body](const leaderboard::IncomingRequest&, const leaderboard::Respond& respond) {
            leaderboard::Reply reply;
            reply.sharedBody = body;
            respond(std::move(reply));
        },
        log, settings);
    running = &server;
    const int port = server.bind("127.0.0.1", 0);
    if (port < 0) return 1;
    std::printf("listening on http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    return server.serve() ? 0 : 1;
}
