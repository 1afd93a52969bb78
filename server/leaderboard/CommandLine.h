#pragma once
// The program's command line:
//
//   spinshot-leaderboard serve --store STORE [--listen HOST:PORT] [--cap N] [--cors-origin ORIGIN]
//                              [--threads N] [--log every|failures] [--max-connections N]
//                              [--max-connections-per-address N] [--head-time-ms N]
//                              [--posts-per-minute N] [--seconds-per-level N] [--require-durable]
//                              [--ranking-refresh-ms N] [--wait-replicas N] [--metrics-listen HOST:PORT]
//   spinshot-leaderboard new-board --store STORE [--codes -]
//   spinshot-leaderboard list --store STORE --board READ_CODE [--top N]
//   spinshot-leaderboard remove-name --store STORE --board READ_CODE --name NAME
//   spinshot-leaderboard --help
//
// STORE is sqlite:PATH, redis://HOST:PORT or redis-sentinel://HOST:PORT,.../MASTER (StoreAddress.h). The
// service listens on 127.0.0.1:8080 unless --listen names another address; port 0 takes any free port (the
// start-up line says which).
#include "leaderboard/CorsPolicy.h"
#include "leaderboard/StoreAddress.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace leaderboard {

// The default cap on ranking lines. The game shows 20, but its name panel tells a player whether a
// name is taken by looking for it in the downloaded ranking, so it only sees names within the cap; a
// name further down looks free, and a second player choosing it would share the first one's line.
// 1000 lines let the check see every name of a board up to a thousand players, while a download
// stays within about 20 to 45 KB, which the game reads whole and parses on its main loop on a phone.
inline constexpr std::size_t kDefaultCap = 1000;
inline constexpr std::size_t kMaxCap = 100000;
inline constexpr std::size_t kDefaultThreads = 16;
inline constexpr std::size_t kMaxThreads = 1024;
inline constexpr std::size_t kDefaultMaxConnections = 10000;
// Players behind one carrier's NAT share an address, and the game opens a connection per request, so
// a generous share; still far below the total, so one address cannot take the service's connections.
inline constexpr std::size_t kDefaultMaxConnectionsPerAddress = 256;
inline constexpr std::size_t kMostConnections = 1000000;
inline constexpr std::size_t kDefaultHeadTimeMs = 10000;  // for a request's line and headers, whole
inline constexpr std::size_t kMostHeadTimeMs = 600000;
// A player posts each time the home screen opens; ten a minute each for sixty players behind one NAT.
inline constexpr std::size_t kDefaultPostsPerMinute = 600;
inline constexpr std::size_t kMostPostsPerMinute = 60000000;
// No level of the game is won in under five seconds: its rings take longer to clear.
inline constexpr std::size_t kDefaultSecondsPerLevel = 5;
inline constexpr std::size_t kMostSecondsPerLevel = 86400;
inline constexpr std::size_t kDefaultListTop = 100;
// A post shows in the ranking within a quarter of a second: sooner than a player who posted can open
// the ranking screen, while a busy board's 1000 lines are read and formatted four times a second.
inline constexpr std::size_t kDefaultRankingRefreshMs = 250;
inline constexpr std::size_t kMostRankingRefreshMs = 60000;
inline constexpr std::size_t kMostWaitReplicas = 16;
inline constexpr std::size_t kMostNameBytes = 256;  // what the keeper may name: any name a store holds

struct ServeOptions {
    StoreAddress store;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::size_t cap = kDefaultCap;
    CorsPolicy cors;
    std::size_t threads = kDefaultThreads;
    bool logEveryRequest = true;
    std::size_t maxConnections = kDefaultMaxConnections;
    std::size_t maxConnectionsPerAddress = kDefaultMaxConnectionsPerAddress;
    std::size_t headTimeMs = kDefaultHeadTimeMs;
    std::size_t postsPerMinute = kDefaultPostsPerMinute;
    std::size_t secondsPerLevel = kDefaultSecondsPerLevel;
    bool requireDurable = false;  // refuse to serve on a store that could lose answered posts
    std::size_t rankingRefreshMs = kDefaultRankingRefreshMs;
    // GET /metrics is served on this address alone when it is given (metricsPort >= 0; 0: any free
    // port), else on the service's own.
    std::string metricsHost;
    int metricsPort = -1;
};

struct NewBoardOptions {
    StoreAddress store;
    // With "--codes -", the board takes the codes given on standard input (write code, then read code,
    // one per line; never on the command line, where other users could read them) instead of new ones.
    bool codesFromInput = false;
};

// The board's keeper works on the store directly, the service running or not. The board is named by
// its read code, which only reveals the ranking, so it may stand on the command line.
struct ListOptions {
    StoreAddress store;
    std::string readCode;
    std::size_t top = kDefaultListTop;
};

struct RemoveNameOptions {
    StoreAddress store;
    std::string readCode;
    std::string name;  // as it stands in the ranking, not escaped
};

struct HelpRequest {};

struct UsageError {
    std::string message;
};

using Command =
    std::variant<ServeOptions, NewBoardOptions, ListOptions, RemoveNameOptions, HelpRequest, UsageError>;

Command parseCommandLine(const std::vector<std::string>& arguments);  // without the program's name
std::string usageText();

}  // namespace leaderboard
