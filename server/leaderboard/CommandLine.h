#pragma once
// The program's command line:
//
//   spinshot-leaderboard serve --store STORE [--listen HOST:PORT] [--cap N] [--cors-origin ORIGIN]
//                              [--threads N] [--log every|failures] [--max-connections N]
//                              [--max-connections-per-address N] [--head-time-ms N]
//   spinshot-leaderboard new-board --store STORE [--codes -]
//   spinshot-leaderboard --help
//
// STORE is sqlite:PATH or redis://HOST:PORT (StoreAddress.h). The service listens on 127.0.0.1:8080
// unless --listen names another address; port 0 takes any free port (the start-up line says which).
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
};

struct NewBoardOptions {
    StoreAddress store;
    // With "--codes -", the board takes the codes given on standard input (write code, then read code,
    // one per line; never on the command line, where other users could read them) instead of new ones.
    bool codesFromInput = false;
};

struct HelpRequest {};

struct UsageError {
    std::string message;
};

using Command = std::variant<ServeOptions, NewBoardOptions, HelpRequest, UsageError>;

Command parseCommandLine(const std::vector<std::string>& arguments);  // without the program's name
std::string usageText();

}  // namespace leaderboard
