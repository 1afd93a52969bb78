#pragma once
// The made-up players of the load test: player i is "P" and five lower-case letters spelling i in
// base 26 ("Paaaaa", "Paaaab", ...), room for 11,881,376 names, each one the service accepts. The
// same spelling is in bench/post.lua, so the posts of the load test meet the seeded players.
#include <cstdint>
#include <string>

namespace leaderboard::bench {

inline std::string playerName(std::uint64_t index) {
    std::string name = "Paaaaa";
    for (std::size_t at = name.size() - 1; at > 0 && index > 0; --at, index /= 26) {
        name[at] = static_cast<char>('a' + index % 26);
    }
    return name;
}

}  // namespace leaderboard::bench
