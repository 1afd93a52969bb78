#pragma once
// How the simulated ad networks behave: how often they have an advert, how long a load and a video
// take, and whether a viewer may leave a rewarded video early. Read from the settings file:
//
//   "ads": {"simulation": {
//       "fillRate": {"banner": 1, "interstitial": 1, "rewarded": 1},   share of loads that get an advert
//       "loadSeconds": 1.0,               real seconds from a load request to its answer
//       "videoSeconds": 5.0,              real seconds a full-screen advert lasts when left alone
//       "rewardedClosableEarly": true,    the viewer may close or skip a rewarded video before its end
//       "pauseGameWhileShowing": true,    scaled time stands still under a full-screen advert
//       "seed": 1}}                       the simulation's own random source
//
// The defaults make every kind of advert available one second after it is asked for.
#include <cstdint>

namespace engine {
class Settings;
}

namespace engine::ads {

enum class AdKind : std::uint8_t { Banner, Interstitial, Rewarded };

struct AdSimulationConfig {
    float bannerFillRate = 1.0f;        // 0..1
    float interstitialFillRate = 1.0f;  // 0..1
    float rewardedFillRate = 1.0f;      // 0..1
    float loadSeconds = 1.0f;           // real seconds, >= 0
    float videoSeconds = 5.0f;          // real seconds, > 0
    bool rewardedClosableEarly = true;
    // A phone hands the screen to the advert and the game stops meanwhile; without this a revive
    // count-down would run out under a long video.
    bool pauseGameWhileShowing = true;
    std::uint64_t seed = 1;

    float fillRate(AdKind kind) const;

    // Absent keys keep the defaults above; a value out of range is logged (by key) and replaced by
    // the nearest allowed one.
    static AdSimulationConfig fromSettings(const Settings& settings);
};

}  // namespace engine::ads
