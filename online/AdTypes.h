#pragma once
// Advert networks and interstitial rules as the scene data stores them (the numbers bind).
#include "data/IngameState.h"

#include <vector>

enum class BannerAdType : int { NONE = 0, ADMOB = 1, VANTOR = 2 };
enum class InterstitialAdType : int { VANTOR = 0, ADMOB = 1 };
enum class RewardedAdType : int { VANTOR = 0, ADMOB = 1 };

// One rule for showing interstitials: every GameStateCountForShowingAd-th occurrence of
// GameStateForShowingAd shows one, from the first ready network of ListInterstitialAdType.
struct InterstitialAdConfig {
    Tarnwick::IngameState GameStateForShowingAd = Tarnwick::IngameState::Ingame_GameOver;
    int GameStateCountForShowingAd = 3;
    float ShowAdDelay = 0.2f;
    std::vector<InterstitialAdType> ListInterstitialAdType;
};
