/*
 * Turns the advert rules' JSON text into checked values and copies them into the ad manager in one
 * go. Load parses the text, AdRulesReader fills a local Rules object from it and stops at the
 * first failure, and Apply runs only when the whole tree has been read, so a bad file never leaves
 * the manager with a mix of old and new rules. One JsonReader serves both parsing and checking,
 * which is why Load can return its error for either.
 */
#include "online/AdRulesLoader.h"

#include "online/AdManager.h"

#include "platform/base/JsonReader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tarnwick {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

// A new field needs its name here as well as a line in Read: json_.object checks the root against
// this list before any value is looked at.
constexpr std::array<std::string_view, 8> kTopFields = {"bannerAdType",
                                                        "showingBannerAdDelay",
                                                        "listShowInterstitialAdConfig",
                                                        "showingRewardedVideoAdDelay",
                                                        "listRewardedAdType",
                                                        "minRewardedCoins",
                                                        "maxRewardedCoins",
                                                        "rewardDelay"};
constexpr std::array<std::string_view, 4> kRuleFields = {
    "GameStateForShowingAd", "GameStateCountForShowingAd", "ShowAdDelay", "ListInterstitialAdType"};

// Names in the order of the enumerations' numbers.
constexpr std::array<std::string_view, 3> kBannerNames = {"NONE", "ADMOB", "VANTOR"};
// One table serves both enumerations because each numbers VANTOR 0 and ADMOB 1. Banners need their
// own, as NONE comes first there and VANTOR is 2.
constexpr std::array<std::string_view, 2> kNetworkNames = {"VANTOR", "ADMOB"};  // interstitial and rewarded
constexpr std::array<std::string_view, 4> kStateNames = {"Ingame_Playing", "Ingame_Revive", "Ingame_GameOver",
                                                         "Ingame_CompletedLevel"};

// Holds values until all are checked. The zero defaults never reach the manager, since Apply runs
// only after Read has filled every field.
struct Rules {
    BannerAdType bannerAdType = BannerAdType::NONE;
    float showingBannerAdDelay = 0.0f;
    std::vector<InterstitialAdConfig> listShowInterstitialAdConfig;
    float showingRewardedVideoAdDelay = 0.0f;
    std::vector<RewardedAdType> listRewardedAdType;
    int minRewardedCoins = 0;
    int maxRewardedCoins = 0;
    float rewardDelay = 0.0f;
};

constexpr double kLongestDelaySeconds = 60.0;
constexpr std::int64_t kMostGiftCoins = 1000000;
constexpr std::int64_t kLongestCount = 1000000;

// Reads one file, keeping the first problem it meets.
class AdRulesReader {
  public:
    explicit AdRulesReader(JsonReader& json) : json_(json) {}

    // The chain ends at the first field that fails. minRewardedCoins must be read before
    // maxRewardedCoins, whose lower bound is built from it: a minimum of 100 allows maxima from
    // 101. The minimum stops one short of kMostGiftCoins so that the maximum always has a value
    // left; 999999 still leaves 1000000.
    bool Read(const Json& root, Rules& rules) {
        const std::string top;
        return json_.object(root, top, kTopFields) &&
               Name(root, top, "bannerAdType", kBannerNames, rules.bannerAdType) &&
               Seconds(root, top, "showingBannerAdDelay", rules.showingBannerAdDelay) &&
               InterstitialRules(root, rules.listShowInterstitialAdConfig) &&
               Seconds(root, top, "showingRewardedVideoAdDelay", rules.showingRewardedVideoAdDelay) &&
               Names(root, top, "listRewardedAdType", kNetworkNames, rules.listRewardedAdType) &&
               json_.integer(root, top, "minRewardedCoins", 0, kMostGiftCoins - 1, rules.minRewardedCoins) &&
               json_.integer(root, top, "maxRewardedCoins", std::int64_t{rules.minRewardedCoins} + 1,
                             kMostGiftCoins, rules.maxRewardedCoins) &&
               Seconds(root, top, "rewardDelay", rules.rewardDelay);
    }

  private:
    // Each rule is built in a local and appended only when its four fields have passed. An empty
    // list skips the loop and counts as read.
    bool InterstitialRules(const Json& root, std::vector<InterstitialAdConfig>& rules) {
        const std::string path = "listShowInterstitialAdConfig";
        const Json* list = json_.list(root, "", path);
        if (!list) return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& node = (*list)[i];
            const std::string rulePath = JsonReader::indexed(path, i);
            InterstitialAdConfig rule;
            const bool read =
                json_.object(node, rulePath, kRuleFields) &&
                Name(node, rulePath, "GameStateForShowingAd", kStateNames, rule.GameStateForShowingAd) &&
                json_.integer(node, rulePath, "GameStateCountForShowingAd", 1, kLongestCount,
                              rule.GameStateCountForShowingAd) &&
                Seconds(node, rulePath, "ShowAdDelay", rule.ShowAdDelay) &&
                Names(node, rulePath, "ListInterstitialAdType", kNetworkNames, rule.ListInterstitialAdType);
            if (!read) return false;
            rules.push_back(std::move(rule));
        }
        return true;
    }

    bool Seconds(const Json& object, const std::string& path, std::string_view name, float& out) {
        return json_.number(object, path, name, 0.0, kLongestDelaySeconds, out);
    }

    // The position of the matching name becomes the enumerator's number through the cast. "VANTOR"
    // is therefore 2 through kBannerNames but 0 through kNetworkNames, and reordering a table
    // would change what a file means.
    template <class Enum, std::size_t Count>
    bool NameIn(const Json& value, const std::string& path, const std::array<std::string_view, Count>& names,
                Enum& out) {
        std::size_t index = 0;
        if (!json_.choice(value, path, names, index)) return false;
        out = static_cast<Enum>(index);
        return true;
    }

    template <class Enum, std::size_t Count>
    bool Name(const Json& object, const std::string& path, std::string_view name,
              const std::array<std::string_view, Count>& names, Enum& out) {
        const Json* value = json_.field(object, path, name);
        return value && NameIn(*value, JsonReader::join(path, name), names, out);
    }

    // Appends in file order, which matters because the first ready network of an interstitial rule
    // wins; repeated names are kept. On failure out may hold the names read so far, which Load
    // then drops with the whole Rules object.
    template <class Enum, std::size_t Count>
    bool Names(const Json& object, const std::string& path, std::string_view name,
               const std::array<std::string_view, Count>& names, std::vector<Enum>& out) {
        const Json* list = json_.list(object, path, name);
        if (!list) return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Enum value{};
            if (!NameIn((*list)[i], JsonReader::indexed(JsonReader::join(path, name), i), names, value))
                return false;
            out.push_back(value);
        }
        return true;
    }

    // Borrowed from Load, which reads the error from it after this reader is gone.
    JsonReader& json_;
};

void Apply(Rules&& rules, AdManager& manager) {
    manager.bannerAdType = rules.bannerAdType;
    manager.showingBannerAdDelay = rules.showingBannerAdDelay;
    manager.listShowInterstitialAdConfig = std::move(rules.listShowInterstitialAdConfig);
    manager.showingRewardedVideoAdDelay = rules.showingRewardedVideoAdDelay;
    manager.listRewardedAdType = std::move(rules.listRewardedAdType);
    manager.minRewardedCoins = rules.minRewardedCoins;
    manager.maxRewardedCoins = rules.maxRewardedCoins;
    manager.rewardDelay = rules.rewardDelay;
}

}  // namespace

std::string AdRulesLoader::Load(std::string_view jsonText, std::string_view fileName, AdManager& manager) {
    JsonReader json{std::string(fileName)};
    const std::optional<Json> root = json.parse(jsonText);
    Rules rules;
    // A failed parse leaves root empty, and the short circuit keeps it from being dereferenced.
    if (!root || !AdRulesReader(json).Read(*root, rules)) return json.error();
    Apply(std::move(rules), manager);
    return "";
}

}  // namespace Tarnwick
