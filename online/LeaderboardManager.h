#pragma once
// The client of the online leaderboard service: posts the player's name and saved level, downloads the
// ranking as pipe-delimited text and sorts it, and probes whether the network is reachable. Every
// request is a frame task on this long-lived service, so it outlives the screen that asked for it.
//
// Wire protocol (HTTP GET, no body, no header):
//   post     <base>/lb/<write code>/add-pipe/<escaped name>/<level>
//   ranking  <base>/lb/<read code>/pipe      one "name|level|..." per line
//   probe    the probe address               any answer without an error status means "connected"
// The base address, both codes and the probe address are settings ("leaderboard.*"); the write code is
// a secret and never reaches a log: failures log the client's error text, which names no path.
#include "online/PlayerLeaderboardData.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
}

class RankingConversion;

class LeaderboardManager : public engine::Component {
  public:
    int maxUser = 20;                    // rows the ranking screen shows; -1 means all
    std::string leaderboardPrivateCode;  // setting: the board's write code
    std::string leaderboardPublicCode;   // setting: the board's read code

    // Reads the service's addresses and the two codes from the settings.
    void ConfigureFrom(const engine::Settings& settings);

    int MaxUser() const { return maxUser; }
    std::string SetLeaderboardDataUrl() const { return serviceBaseUrl_ + leaderboardPrivateCode; }
    std::string GetLeaderboardDataUrl() const { return serviceBaseUrl_ + leaderboardPublicCode; }

    void CheckConnectedInternet(std::function<void(bool)> callback);
    engine::Task CRCheckingConnectedInternet(std::function<void(bool)> callback);
    bool IsSetUsername() const;
    // The ranking's answers come once it is downloaded and converted; a large ranking is converted a
    // slice per frame (RankingConversion.h), one of the usual size at once. When the download fails,
    // its error is logged and `onFailure` (if any) is called instead.
    void CheckUsernameExists(std::string username, std::function<void(bool)> callback,
                             std::function<void()> onFailure = {});
    void SetPlayerLeaderboardData();
    engine::Task CRUpdatePlayerLeaderboardData();
    void SetTest(std::string name, std::int32_t level);
    void GetPlayerLeaderboardData(std::function<void(std::vector<Tarnwick::PlayerLeaderboardData>)> callback,
                                  std::function<void()> onFailure = {});
    engine::Task CRGetPlayerLeaderboardData(
        std::function<void(std::vector<Tarnwick::PlayerLeaderboardData>)> callback,
        std::function<void()> onFailure = {});

    // Parses a ranking body and sorts it highest level first, all at once. A line without a level, or
    // whose level is not a 32-bit integer, is skipped (one log line for the body), so one bad entry
    // cannot empty the board for every player.
    static std::vector<Tarnwick::PlayerLeaderboardData> ConvertData(std::string_view data);

  private:
    engine::Task CRPost(std::string name, std::int32_t level);
    // The conversions in flight share one budget a frame (a player may press OK twice, or reopen the
    // screen while a ranking is on its way), and a large ranking is handed over in a frame in which no
    // other conversion works: so a frame spends a slice's time on rankings at most, or one hand-over.
    bool ConvertSlice(RankingConversion& conversion);
    bool TakeFrameForHandOver();

    std::string serviceBaseUrl_;  // setting: plain-HTTP scheme and host, then "/lb/"
    std::string probeUrl_;        // setting: an always-available address, no path
    std::uint64_t budgetFrame_ = std::numeric_limits<std::uint64_t>::max();  // the frame of the budget
    double budgetLeftSeconds_ = 0.0;                                         // of that frame's budget
};
