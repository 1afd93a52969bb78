/*
 * Starts a HAProxy in front of several service ports and returns from the constructor only once
 * requests through it succeed. The constructor picks a port, writes the configuration into a
 * temporary folder, starts the program on it and probes until a full set of requests is answered
 * with 200. The process is held by a member declared after the folder, so it is stopped before the
 * folder object goes.
 */
#include "Balancer.h"

#include "RedisServer.h"

#include <httplib.h>

#include <fstream>
#include <stdexcept>
#include <thread>

namespace leaderboard::test {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartupWait = 10s;

std::string configuration(int port, const std::vector<int>& servicePorts) {
    std::string text =
        "global\n"
        "  maxconn 4096\n"
        "defaults\n"
        "  mode http\n"
        "  timeout connect 1s\n"
        "  timeout client 10s\n"
        "  timeout server 10s\n"
        "  timeout check 1s\n"
        "  retries 3\n"
        "  option redispatch 1\n"
        "  retry-on all-retryable-errors\n"
        "frontend players\n"
        "  bind 127.0.0.1:" +
        std::to_string(port) +
        "\n"
        "  default_backend services\n"
        "backend services\n"
        "  balance roundrobin\n"
        "  option httpchk GET /\n"
        "  http-check expect status 200\n"
        "  default-server inter " +
        std::to_string(Balancer::kCheckInterval.count()) + "ms fall " +
        std::to_string(Balancer::kFallChecks) + " rise 2\n";
    for (std::size_t i = 0; i < servicePorts.size(); ++i) {
        text += "  server service" + std::to_string(i) + " 127.0.0.1:" + std::to_string(servicePorts[i]) +
                " check\n";
    }
    return text;
}

// Sends two requests per server through the balancer, so 2 servers mean 4 requests spread by round
// robin. The first failure or other status ends the probe, and the caller tries again.
bool allServersUp(int port, std::size_t servers) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    for (std::size_t i = 0; i < 2 * servers; ++i) {
        const auto result = client.Get("/");
        if (!result || result->status != 200) return false;
    }
    return true;
}

}  // namespace

Balancer::Balancer(const std::vector<int>& servicePorts) {
    port_ = freeLoopbackPort();
    const auto file = folder_.path() / "haproxy.cfg";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // haproxy opens it.
    std::ofstream(file) << configuration(port_, servicePorts);
    // -db keeps haproxy in the foreground, so the child process watched here is haproxy itself.
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"haproxy", "-db", "-f", file.string()},
                                              folder_.path() / "haproxy.log");
    const auto deadline = std::chrono::steady_clock::now() + kStartupWait;
    // A haproxy that exits early ends the wait at once instead of using up the 10 seconds.
    while (process_->running() && std::chrono::steady_clock::now() < deadline) {
        if (allServersUp(port_, servicePorts.size())) return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("haproxy did not start (is it installed? scripts/install-deps installs it)");
}

}  // namespace leaderboard::test
