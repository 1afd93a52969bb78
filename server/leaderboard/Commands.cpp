/*
 * Carries out the parsed commands: runs the service, or adds, lists and edits boards directly in
 * the store. Each run function makes a log on stderr, opens the store and returns 0 for success or
 * 1 for failure. Results go to the out stream, apart from the messages in the log, so another
 * program can read them. runServe ties signals, store, service, metrics and HTTP servers together,
 * and the order in which it sets them up decides what a signal finds at each moment.
 */
#include "leaderboard/Commands.h"

#include "leaderboard/BoardCodes.h"
#include "leaderboard/LeaderboardHttpServer.h"
#include "leaderboard/LeaderboardService.h"
#include "leaderboard/RankingText.h"
#include "leaderboard/ServiceMetrics.h"
#include "leaderboard/ShutdownSignals.h"
#include "leaderboard/StoreError.h"

#include <sys/resource.h>  // Required for: getrlimit, setrlimit

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace leaderboard {

namespace {

constexpr int kDrawAttempts = 3;  // codes already in use are drawn again; a second clash is near impossible

// Turns a StoreError into a logged note and a null pointer, so callers must test the result before
// using it. Other exceptions pass through.
std::unique_ptr<ScoreStore> openStore(const StoreAddress& address, RequestLog& log) {
    try {
        return address.open();
    } catch (const StoreError& error) {
        log.note(std::string("cannot open the store: ") + error.what());
        return nullptr;
    }
}

// False when the service must not serve: the store could lose answered posts and that was required.
bool acceptDurability(ScoreStore& store, bool required, RequestLog& log) {
    std::optional<std::string> risk;
    try {
        risk = store.durabilityRisk();
    } catch (const StoreError& error) {
        // Not being able to tell counts as a risk, so under --require-durable a failed check
        // refuses the start; without it the service starts with a warning.
        risk = std::string("cannot tell how the store keeps posts: ") + error.what();
    }
    if (!risk) return true;
    log.note((required ? "refusing to serve (--require-durable): " : "warning: ") + *risk);
    return !required;
}

std::string hostAndPort(const std::string& host, int port) {
    // A colon in the host marks an IPv6 address, which needs brackets to keep its colons apart
    // from the port's: ::1 with 8080 becomes [::1]:8080.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// One line of at most a few dozen characters, without its line feed; empty at the end of the input.
std::string lineFrom(std::FILE* in) {
    char buffer[128] = {};
    if (!std::fgets(buffer, sizeof buffer, in)) return {};
    // Carriage returns come off along with line feeds, so that input with CR LF line ends still
    // passes the length check on the codes.
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// Missing input needs no test of its own: at the end of the input lineFrom gives an empty text,
// which fails the form check. The note describes the forms expected and does not repeat what was
// read, which may be a real code.
std::optional<BoardCodes> givenCodes(std::FILE* in, RequestLog& log) {
    BoardCodes codes;
    codes.writeCode = lineFrom(in);
    codes.readCode = lineFrom(in);
    if (isWriteCodeForm(codes.writeCode) && isReadCodeForm(codes.readCode)) return codes;
    log.note(
        "cannot add a board: the input must hold a write code (44 letters, digits or underscores) and "
        "then a read code (24 lower-case hex digits)");
    return std::nullopt;
}

int addGivenBoard(ScoreStore& store, std::FILE* in, std::FILE* out, RequestLog& log) {
    const std::optional<BoardCodes> codes = givenCodes(in, log);
    if (!codes) return 1;
    // The codes are fixed by the caller, so unlike in runNewBoard a clash cannot be solved by
    // drawing again.
    if (!store.addBoard(*codes)) {
        log.note("cannot add a board: one of the given codes is in use");
        return 1;
    }
    // Printed only after the store has taken the board, so codes that appear here belong to a
    // board that exists.
    std::fprintf(out, "%s\n%s\n", codes->writeCode.c_str(), codes->readCode.c_str());
    // A flush that fails means the codes may not have reached the reader, so the result is 1 even
    // though the board has been added.
    return std::fflush(out) == 0 ? 0 : 1;
}

// Each connection takes a descriptor; the soft limit (often 1024) would cap them long before the
// connection bounds do. Raised to the hard limit, and the bound lowered if even that is short of it.
std::size_t raiseDescriptorLimit(std::size_t connections, RequestLog& log) {
    constexpr rlim_t kSpare = 64;  // listening socket, store connections, log, metrics
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return connections;
    // A process may raise its soft limit up to the hard one without privileges. The result of
    // setrlimit is not looked at; reading the limit again makes the lines below go by what is
    // really in force.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= connections + kSpare) return connections;
    // With a limit of 4096 and 10000 connections wanted, 4096 is below 10064, so 4096 - 64 = 4032
    // is returned. The comparison keeps the unsigned subtraction from wrapping round at small
    // limits.
    const std::size_t fits = limit.rlim_cur > 2 * kSpare ? limit.rlim_cur - kSpare : kSpare;
    log.note("the descriptor limit (" + std::to_string(limit.rlim_cur) + ") allows " + std::to_string(fits) +
             " connections, fewer than --max-connections");
    return fits;
}

}  // namespace

namespace {

LeaderboardService::Settings serviceSettings(const ServeOptions& options) {
    LeaderboardService::Settings settings;
    settings.cap = options.cap;
    settings.cors = options.cors;
    settings.postsPerMinute = options.postsPerMinute;
    settings.secondsPerLevel = options.secondsPerLevel;
    settings.rankingRefresh = std::chrono::milliseconds(options.rankingRefreshMs);
    return settings;
}

// More than a copy of options: it raises the descriptor limit of the whole process and may lower
// the connection bound, with a note in the log. The settings hold the address of metrics, which
// must therefore outlive the server made from them.
LeaderboardHttpServer::Settings serverSettings(const ServeOptions& options, ServiceMetrics& metrics,
                                               RequestLog& log) {
    LeaderboardHttpServer::Settings settings;
    settings.threads = options.threads;
    settings.connections = {raiseDescriptorLimit(options.maxConnections, log),
                            options.maxConnectionsPerAddress};
    settings.limits.requestTime = std::chrono::milliseconds(options.headTimeMs);
    settings.metrics = &metrics;
    return settings;
}

bool isMetricsRequest(const IncomingRequest& request) {
    // Cuts off a query, so "/metrics?x=1" counts too. Without a question mark find gives npos, and
    // substr keeps the whole target.
    return request.method == "GET" && request.target.substr(0, request.target.find('?')) == "/metrics";
}

// The figures of `server` for GET /metrics; nullopt for any other request.
std::optional<Reply> metricsReply(const IncomingRequest& request, const ServiceMetrics& metrics,
                                  const std::atomic<LeaderboardHttpServer*>& server) {
    if (!isMetricsRequest(request)) return std::nullopt;
    Reply reply;
    reply.kind = RequestKind::Metrics;
    // Loaded once, so that the null test and the call work on the same pointer. While no server is
    // set, default connection figures are reported.
    const LeaderboardHttpServer* counted = server;
    reply.body = metrics.text(counted != nullptr ? counted->connections() : ServiceMetrics::Connections{});
    // The figures change from one request to the next, so a cache must not keep them.
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

Reply notFound() {
    return Reply::text(404, "only /metrics is served here\n");
}

void announce(std::FILE* out, const std::string& line) {
    std::fprintf(out, "%s\n", line.c_str());
    // Into a pipe or file stdio holds lines back, and a program waiting for the address would not
    // see it until much later.
    std::fflush(out);
}

}  // namespace

int runServe(const ServeOptions& options, std::FILE* out) {
    // Both stay null until the servers are built, so a signal that comes earlier stops nothing and
    // only leaves stopRequested set.
    std::atomic<LeaderboardHttpServer*> running{nullptr}, runningMetrics{nullptr};
    std::atomic<bool> stopRequested{false};
    ShutdownSignals signals([&] {  // first: no other thread has started yet
        // Set before the pointers are read, so a signal that finds no server yet is still noticed
        // by the test after binding.
        stopRequested = true;
        if (LeaderboardHttpServer* server = running) server->stop();
        if (LeaderboardHttpServer* server = runningMetrics) server->stop();
    });
    RequestLog log(stderr, options.logEveryRequest ? RequestLog::Detail::EveryRequest
                                                   : RequestLog::Detail::FailuresOnly);
    std::unique_ptr<ScoreStore> store = openStore(options.store, log);
    if (!store || !acceptDurability(*store, options.requireDurable, log)) return 1;
    const LeaderboardService service(*store, serviceSettings(options));
    ServiceMetrics metrics;
    // With a metrics address of its own, the figures are served there only.
    const bool metricsApart = options.metricsPort >= 0;
    LeaderboardHttpServer server(
        [&](const IncomingRequest& request, Respond respond) {
            if (!metricsApart) {
                // A metrics request is answered here and the return ends the handler, so respond
                // is used once: either for this reply or moved into the service.
                if (std::optional<Reply> reply = metricsReply(request, metrics, running))
                    return respond(std::move(*reply));
            }
            service.handle(request, std::move(respond));
        },
        log, serverSettings(options, metrics, log));
    LeaderboardHttpServer::Settings apartSettings;
    apartSettings.threads = 1;
    // Built in either case, but bound and served only with --metrics-listen. It reports the
    // connections of the main server, as it passes running to metricsReply, and answers other
    // requests with 404.
    LeaderboardHttpServer metricsServer(
        [&](const IncomingRequest& request, Respond respond) {
            std::optional<Reply> reply = metricsReply(request, metrics, running);
            respond(reply ? std::move(*reply) : notFound());
        },
        log, apartSettings);
    running = &server;
    runningMetrics = &metricsServer;
    const int port = server.bind(options.host, options.port);
    // The 0 stands for nothing to bind, so that a negative number means a failure in the test
    // below.
    const int metricsPort = metricsApart ? metricsServer.bind(options.metricsHost, options.metricsPort) : 0;
    if (port < 0 || metricsPort < 0) {
        // When both addresses fail, the service's own is the one named.
        log.note("cannot listen on " + hostAndPort(port < 0 ? options.host : options.metricsHost,
                                                   port < 0 ? options.port : options.metricsPort));
        return 1;
    }
    if (stopRequested) return 0;  // a signal came before the socket was there to close
    announce(out, "listening on http://" + hostAndPort(options.host, port) + "/");
    if (metricsApart)
        announce(out, "metrics on http://" + hostAndPort(options.metricsHost, metricsPort) + "/metrics");
    log.note("serving on " + hostAndPort(options.host, port) + ", " + std::to_string(options.threads) +
             " threads, rankings of at most " + std::to_string(options.cap) + " lines");
    std::thread metricsThread;
    // The call to server.serve() below occupies this thread until the service ends, so the metrics
    // server needs another.
    if (metricsApart) metricsThread = std::thread([&metricsServer] { metricsServer.serve(); });
    const bool served = server.serve();
    // The service can end without a signal, and then nothing else would stop the metrics server,
    // leaving the join below waiting for good.
    metricsServer.stop();
    if (metricsThread.joinable()) metricsThread.join();
    log.note("stopped");
    return served ? 0 : 1;
}

int runNewBoard(const NewBoardOptions& options, std::FILE* in, std::FILE* out) {
    RequestLog log(stderr, RequestLog::Detail::FailuresOnly);
    std::unique_ptr<ScoreStore> store = openStore(options.store, log);
    if (!store) return 1;
    try {
        if (options.codesFromInput) return addGivenBoard(*store, in, out, log);
        // addBoard returning false means a clash with a code in use; the whole pair is then drawn
        // again, not just one half.
        for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
            const BoardCodes codes = drawBoardCodes();
            if (!store->addBoard(codes)) continue;
            std::fprintf(out, "%s\n%s\n", codes.writeCode.c_str(), codes.readCode.c_str());
            return std::fflush(out) == 0 ? 0 : 1;
        }
        log.note("cannot add a board: every code drawn was in use");
    } catch (const StoreError& error) {
        log.note(std::string("cannot add a board: ") + error.what());
    }
    return 1;
}

}  // namespace leaderboard

namespace leaderboard {

int runList(const ListOptions& options, std::FILE* out) {
    RequestLog log(stderr, RequestLog::Detail::FailuresOnly);
    std::unique_ptr<ScoreStore> store = openStore(options.store, log);
    if (!store) return 1;
    try {
        // No value means that the board is unknown, which is an error; a board with an empty
        // ranking does give a value and succeeds.
        const std::optional<std::vector<ScoreEntry>> entries = store->ranking(options.readCode, options.top);
        if (!entries) {
            log.note("no board has this read code");
            return 1;
        }
        std::fputs(rankingText(*entries).c_str(), out);
        return std::fflush(out) == 0 ? 0 : 1;
    } catch (const StoreError& error) {
        log.note(std::string("cannot list the board: ") + error.what());
    }
    return 1;
}

int runRemoveName(const RemoveNameOptions& options) {
    RequestLog log(stderr, RequestLog::Detail::FailuresOnly);
    std::unique_ptr<ScoreStore> store = openStore(options.store, log);
    if (!store) return 1;
    try {
        // Without a default case the compiler can warn here when an outcome is added but not
        // handled.
        switch (store->removeName(options.readCode, options.name)) {
            case ScoreStore::RemoveOutcome::Removed:
                return 0;
            case ScoreStore::RemoveOutcome::NoSuchName:
                log.note("the board has no such name");
                return 1;
            case ScoreStore::RemoveOutcome::UnknownBoard:
                log.note("no board has this read code");
                return 1;
        }
    } catch (const StoreError& error) {
        log.note(std::string("cannot remove the name: ") + error.what());
    }
    // Reached after a StoreError, which has been noted by then.
    return 1;
}

}  // namespace leaderboard
