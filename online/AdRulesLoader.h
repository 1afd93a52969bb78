#pragma once
// Reads the ad manager's scene data (banner network, interstitial rules, rewarded network order, the
// home-screen gift and the delays) from its JSON file and checks it, once, at start-up.
//
//   {"bannerAdType": "ADMOB", "showingBannerAdDelay": 0.5,
//    "listShowInterstitialAdConfig": [{"GameStateForShowingAd": "Ingame_GameOver",
//        "GameStateCountForShowingAd": 3, "ShowAdDelay": 0.2, "ListInterstitialAdType": ["VANTOR",
//        "ADMOB"]}],
//    "showingRewardedVideoAdDelay": 0.2, "listRewardedAdType": ["VANTOR", "ADMOB"],
//    "minRewardedCoins": 100, "maxRewardedCoins": 150, "rewardDelay": 0.2}
//
// Every field is required and unknown fields are refused, so a misspelt field cannot fall back to a
// default unseen. Networks and states are written by name ("NONE", "ADMOB", "VANTOR"; "Ingame_Playing",
// "Ingame_Revive", "Ingame_GameOver", "Ingame_CompletedLevel"). Delays are seconds, 0 to 60; a rule
// counts 1 to 1000000; the gift bounds lie in 0 to 1000000 with maxRewardedCoins (excluded) above
// minRewardedCoins. Errors read as engine::JsonReader writes them. Lists may be empty (no interstitials, no
// rewarded videos).
#include <string>
#include <string_view>

namespace Tarnwick {

class AdManager;

class AdRulesLoader {
  public:
    AdRulesLoader() = delete;

    // On success sets the manager's rule fields and returns ""; otherwise leaves the manager untouched
    // and returns "<file>: <field path>: <problem>". `fileName` only names the file in the message.
    static std::string Load(std::string_view jsonText, std::string_view fileName, AdManager& manager);
};

}  // namespace Tarnwick
