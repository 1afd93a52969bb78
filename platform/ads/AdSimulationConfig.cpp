/*
 * Builds the ad simulation's configuration from the settings, starting from the struct's defaults
 * so that an absent key keeps its value. Numbers that must stay in a range pass through one helper
 * that clamps and logs, while flags and the seed are taken as read. The result is a plain value,
 * and the service looks up its fill rate by advert kind at each load request.
 */
#include "platform/ads/AdSimulationConfig.h"

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace engine::ads {

namespace {

constexpr float kShortestVideoSeconds = 0.1f;

// The setting at `key` within [low, high]; anything else is logged by key and brought into range.
float boundedSetting(const Settings& settings, std::string_view key, float fallback, float low, float high) {
    // The limits passed here span all finite doubles, which leaves the narrowing to [low, high] to
    // the check below.
    const double value = settings.getDouble(key, fallback, std::numeric_limits<double>::lowest(),
                                            std::numeric_limits<double>::max());
    if (value >= low && value <= high) return static_cast<float>(value);
    log::warning("Ads simulation: '" + std::string(key) +
                 "' is out of range; using the nearest allowed value");
    // Reached only outside the range: a fill rate of 1.5 gives 1, and -0.2 gives 0.
    return value < low ? low : high;
}

}  // namespace

float AdSimulationConfig::fillRate(AdKind kind) const {
    switch (kind) {
        case AdKind::Banner:
            return bannerFillRate;
        case AdKind::Interstitial:
            return interstitialFillRate;
        case AdKind::Rewarded:
            return rewardedFillRate;
    }
    // Reached only by a value outside the enum; a rate of 0 means such a load is not filled.
    return 0.0f;
}

AdSimulationConfig AdSimulationConfig::fromSettings(const Settings& settings) {
    AdSimulationConfig config;
    const float forever = 1e6f;
    config.bannerFillRate =
        boundedSetting(settings, "ads.simulation.fillRate.banner", config.bannerFillRate, 0, 1);
    config.interstitialFillRate =
        boundedSetting(settings, "ads.simulation.fillRate.interstitial", config.interstitialFillRate, 0, 1);
    config.rewardedFillRate =
        boundedSetting(settings, "ads.simulation.fillRate.rewarded", config.rewardedFillRate, 0, 1);
    config.loadSeconds =
        boundedSetting(settings, "ads.simulation.loadSeconds", config.loadSeconds, 0, forever);
    config.videoSeconds = boundedSetting(settings, "ads.simulation.videoSeconds", config.videoSeconds,
                                         kShortestVideoSeconds, forever);
    config.rewardedClosableEarly =
        settings.getBool("ads.simulation.rewardedClosableEarly", config.rewardedClosableEarly);
    config.pauseGameWhileShowing =
        settings.getBool("ads.simulation.pauseGameWhileShowing", config.pauseGameWhileShowing);
    const int seed = settings.getInt("ads.simulation.seed", static_cast<int>(config.seed),
                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A negative seed wraps modulo 2^64, so -1 becomes the largest 64-bit value and different
    // settings still give different seeds.
    config.seed = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    return config;
}

}  // namespace engine::ads
