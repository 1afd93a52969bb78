// spinshot-leaderboard-seed: fills a board with made-up players for the load test.
//
//   spinshot-leaderboard-seed --store STORE --write-code CODE --players N [--threads T]
//
// Posts players 0 to N-1 (PlayerNames.h) through the store itself, not over HTTP, with levels from 0
// to 9999 drawn from a fixed seed, so many players share a level and the tie order is exercised.
#include "PlayerNames.h"
#include "leaderboard/StoreAddress.h"
#include "leaderboard/StoreError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kLevels = 10000;

// splitmix64: a level for each player that does not depend on which thread posts it.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

int usage() {
    std::fputs("usage: spinshot-leaderboard-seed --store STORE --write-code CODE --players N [--threads T]\n",
               stderr);
    return 2;
}

void postRange(leaderboard::ScoreStore& store, const std::string& writeCode, std::atomic<std::uint64_t>& next,
               std::uint64_t players, std::atomic<bool>& failed) {
    constexpr std::uint64_t kBatch = 1000;
    while (!failed) {
        const std::uint64_t first = next.fetch_add(kBatch);
        if (first >= players) return;
        for (std::uint64_t i = first; i < std::min(first + kBatch, players); ++i) {
            const auto level = static_cast<std::int32_t>(mixed(i) % kLevels);
            if (store.post(writeCode, leaderboard::bench::playerName(i), level) !=
                leaderboard::ScoreStore::PostOutcome::Kept) {
                std::fputs("seed: no board has this write code\n", stderr);
                failed = true;
                return;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> flags;
    for (int i = 1; i + 1 < argc; i += 2) flags[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !flags.contains("--store") || !flags.contains("--write-code") ||
        !flags.contains("--players")) {
        return usage();
    }
    std::string error;
    const auto address = leaderboard::StoreAddress::parse(flags["--store"], error);
    if (!address) return usage();
    const std::uint64_t players = std::strtoull(flags["--players"].c_str(), nullptr, 10);
    const int threads = flags.contains("--threads") ? std::atoi(flags["--threads"].c_str()) : 8;
    try {
        const auto store = address->open();
        std::atomic<std::uint64_t> next{0};
        std::atomic<bool> failed{false};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] { postRange(*store, flags["--write-code"], next, players, failed); });
        }
        for (std::thread& worker : workers) worker.join();
        return failed ? 1 : 0;
    } catch (const leaderboard::StoreError& error) {
        std::fprintf(stderr, "seed: %s\n", error.what());
        return 1;
    }
}
