#include "online/AdRulesLoader.h"

#include "data/EnumNames.h"
#include "online/AdManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Tarnwick {

namespace {

using Json = nlohmann::json;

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
constexpr std::array<std::string_view, 2> kNetworkNames = {"VANTOR", "ADMOB"};  // interstitial and rewarded
constexpr std::array<std::string_view, 4> kStateNames = {"Ingame_Playing", "Ingame_Revive", "Ingame_GameOver",
                                                         "Ingame_CompletedLevel"};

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

template <std::size_t Count>
std::string Choices(const std::array<std::string_view, Count>& names) {
    std::string text = "one of";
    for (std::string_view name : names) text += " " + std::string(name);
    return text;
}

// Reads one file, keeping the first problem it meets.
class AdRulesReader {
  public:
    explicit AdRulesReader(std::string_view fileName) : fileName_(fileName) {}

    bool Read(const Json& root, Rules& rules) {
        const std::string top;
        return Object(root, top, kTopFields) &&
               Name(root, top, "bannerAdType", kBannerNames, rules.bannerAdType) &&
               Seconds(root, top, "showingBannerAdDelay", rules.showingBannerAdDelay) &&
               InterstitialRules(root, rules.listShowInterstitialAdConfig) &&
               Seconds(root, top, "showingRewardedVideoAdDelay", rules.showingRewardedVideoAdDelay) &&
               Names(root, top, "listRewardedAdType", kNetworkNames, rules.listRewardedAdType) &&
               Int(root, top, "minRewardedCoins", 0, rules.minRewardedCoins) &&
               Int(root, top, "maxRewardedCoins", std::int64_t{rules.minRewardedCoins} + 1,
                   rules.maxRewardedCoins) &&
               Seconds(root, top, "rewardDelay", rules.rewardDelay);
    }

    bool Fail(const std::string& path, std::string_view problem) {
        if (error_.empty()) error_ = std::string(fileName_) + ": " + path + ": " + std::string(problem);
        return false;
    }

    const std::string& Error() const { return error_; }

  private:
    static std::string Join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }
    static std::string Indexed(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    bool InterstitialRules(const Json& root, std::vector<InterstitialAdConfig>& rules) {
        const std::string path = "listShowInterstitialAdConfig";
        const Json* list = Array(root, "", path);
        if (!list) return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& node = (*list)[i];
            const std::string rulePath = Indexed(path, i);
            InterstitialAdConfig rule;
            const bool read =
                Object(node, rulePath, kRuleFields) &&
                Name(node, rulePath, "GameStateForShowingAd", kStateNames, rule.GameStateForShowingAd) &&
                Int(node, rulePath, "GameStateCountForShowingAd", 1, rule.GameStateCountForShowingAd) &&
                Seconds(node, rulePath, "ShowAdDelay", rule.ShowAdDelay) &&
                Names(node, rulePath, "ListInterstitialAdType", kNetworkNames, rule.ListInterstitialAdType);
            if (!read) return false;
            rules.push_back(std::move(rule));
        }
        return true;
    }

    bool Object(const Json& node, const std::string& path, std::span<const std::string_view> known) {
        if (!node.is_object()) return Fail(path.empty() ? "(top level)" : path, "expected an object");
        for (const auto& item : node.items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
                return Fail(Join(path, item.key()), "unknown field");
            }
        }
        return true;
    }

    const Json* Field(const Json& object, const std::string& path, std::string_view name) {
        const auto found = object.find(std::string(name));
        if (found != object.end()) return &*found;
        Fail(Join(path, name), "missing");
        return nullptr;
    }

    const Json* Array(const Json& object, const std::string& path, std::string_view name) {
        const Json* value = Field(object, path, name);
        if (value && !value->is_array()) {
            Fail(Join(path, name), "expected a list");
            return nullptr;
        }
        return value;
    }

    bool Seconds(const Json& object, const std::string& path, std::string_view name, float& out) {
        const Json* value = Field(object, path, name);
        if (!value) return false;
        const double number = value->is_number() ? value->get<double>() : -1.0;
        if (!std::isfinite(number) || number < 0.0 || number > std::numeric_limits<float>::max()) {
            return Fail(Join(path, name), "expected a number of seconds, 0 or more");
        }
        out = static_cast<float>(number);
        return true;
    }

    bool Int(const Json& object, const std::string& path, std::string_view name, std::int64_t lowest,
             int& out) {
        const Json* value = Field(object, path, name);
        if (!value) return false;
        const bool whole = value->is_number_integer() &&
                           (!value->is_number_unsigned() ||
                            value->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()});
        const std::int64_t number = whole ? value->get<std::int64_t>() : 0;
        if (!whole || number < lowest || number > std::numeric_limits<int>::max()) {
            return Fail(Join(path, name), "expected a whole number from " + std::to_string(lowest) + " to " +
                                              std::to_string(std::numeric_limits<int>::max()));
        }
        out = static_cast<int>(number);
        return true;
    }

    template <class Enum, std::size_t Count>
    bool NameIn(const Json& value, const std::string& path, const std::array<std::string_view, Count>& names,
                Enum& out) {
        const std::optional<Enum> parsed =
            value.is_string() ? ValueNamed<Enum>(value.get<std::string>(), names) : std::nullopt;
        if (!parsed) return Fail(path, "expected " + Choices(names));
        out = *parsed;
        return true;
    }

    template <class Enum, std::size_t Count>
    bool Name(const Json& object, const std::string& path, std::string_view name,
              const std::array<std::string_view, Count>& names, Enum& out) {
        const Json* value = Field(object, path, name);
        return value && NameIn(*value, Join(path, name), names, out);
    }

    template <class Enum, std::size_t Count>
    bool Names(const Json& object, const std::string& path, std::string_view name,
               const std::array<std::string_view, Count>& names, std::vector<Enum>& out) {
        const Json* list = Array(object, path, name);
        if (!list) return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Enum value{};
            if (!NameIn((*list)[i], Indexed(Join(path, name), i), names, value)) return false;
            out.push_back(value);
        }
        return true;
    }

    std::string_view fileName_;
    std::string error_;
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
    AdRulesReader reader(fileName);
    const Json root = Json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        reader.Fail("(top level)", "not valid JSON");
        return reader.Error();
    }
    Rules rules;
    if (!reader.Read(root, rules)) return reader.Error();
    Apply(std::move(rules), manager);
    return "";
}

}  // namespace Tarnwick
