#pragma once
// The leaderboard service on 127.0.0.1, on a free port with a store of its own and one board; stopped
// when it goes out of scope. Games reach it through the deployment settings it writes.
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

class LocalLeaderboard {
  public:
    explicit LocalLeaderboard(const std::filesystem::path& folder);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    // The settings' "leaderboard" section that points a game at this service.
    nlohmann::json leaderboardSettings() const;
    // A settings file of that section alone.
    std::string settingsFile(const std::filesystem::path& folder) const;
    // The request that puts `name` on the board at `level`, as the game's client sends it.
    std::string addScoreUrl(const std::string& name, int level) const;
    bool running() const { return pid_ > 0 && !address_.empty() && !writeCode_.empty(); }

  private:
    pid_t pid_ = -1;
    std::string address_, writeCode_, readCode_;
};
