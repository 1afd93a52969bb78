// The ad manager's scene data from assets/data/adverts.json: the shipped file, and one clear error
// naming the file and the field for each kind of mistake, with the manager left untouched.
#include "online/AdManager.h"
#include "online/AdRulesLoader.h"
#include "platform/factory/StandardEngine.h"
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using Tarnwick::AdManager;
using Tarnwick::AdRulesLoader;
using Tarnwick::IngameState;

namespace {

// A valid file from which the other tests start. The two network lists are in opposite orders, so
// a loader that sorted or swapped them would be noticed. The second rule has a zero delay and an
// empty network list, both of which are accepted.
const char* const kRules = R"({
  "bannerAdType": "VANTOR", "showingBannerAdDelay": 1.5,
  "listShowInterstitialAdConfig": [
    {"GameStateForShowingAd": "Ingame_GameOver", "GameStateCountForShowingAd": 3, "ShowAdDelay": 0.2,
     "ListInterstitialAdType": ["VANTOR", "ADMOB"]},
    {"GameStateForShowingAd": "Ingame_CompletedLevel", "GameStateCountForShowingAd": 1, "ShowAdDelay": 0,
     "ListInterstitialAdType": []}],
  "showingRewardedVideoAdDelay": 0.3, "listRewardedAdType": ["ADMOB", "VANTOR"],
  "minRewardedCoins": 50, "maxRewardedCoins": 75, "rewardDelay": 0.4})";

// Parses the valid text afresh on each call, so an edit does not carry over and each case holds
// just its own mistake. The result is always well-formed JSON; text that is broken at the JSON
// level has to be written out by hand.
std::string Edited(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json rules = nlohmann::json::parse(kRules);
    edit(rules);
    return rules.dump();
}

}  // namespace

TEST(AdRulesLoader, FillsEveryRuleField) {
    AdManager manager;
    // An empty string means success; anything else is the error message.
    ASSERT_EQ(AdRulesLoader::Load(kRules, "adverts.json", manager), "");
    EXPECT_EQ(manager.bannerAdType, BannerAdType::VANTOR);
    // Delays are written as decimals in the file and compared as floats, so the check allows for
    // rounding: 0.2 and 0.3 have no exact binary form.
    EXPECT_FLOAT_EQ(manager.showingBannerAdDelay, 1.5f);
    ASSERT_EQ(manager.listShowInterstitialAdConfig.size(), 2u);
    const InterstitialAdConfig& first = manager.listShowInterstitialAdConfig[0];
    EXPECT_EQ(first.GameStateForShowingAd, IngameState::Ingame_GameOver);
    EXPECT_EQ(first.GameStateCountForShowingAd, 3);
    EXPECT_FLOAT_EQ(first.ShowAdDelay, 0.2f);
    EXPECT_EQ(first.ListInterstitialAdType,
              (std::vector<InterstitialAdType>{InterstitialAdType::VANTOR, InterstitialAdType::ADMOB}));
    EXPECT_EQ(manager.listShowInterstitialAdConfig[1].GameStateForShowingAd,
              IngameState::Ingame_CompletedLevel);
    EXPECT_TRUE(manager.listShowInterstitialAdConfig[1].ListInterstitialAdType.empty());
    EXPECT_FLOAT_EQ(manager.showingRewardedVideoAdDelay, 0.3f);
    EXPECT_EQ(manager.listRewardedAdType,
              (std::vector<RewardedAdType>{RewardedAdType::ADMOB, RewardedAdType::VANTOR}));
    EXPECT_EQ(manager.minRewardedCoins, 50);
    EXPECT_EQ(manager.maxRewardedCoins, 75);
    EXPECT_FLOAT_EQ(manager.rewardDelay, 0.4f);
}

// Reads the real file through the engine's resources and checks that the banner, interstitial and
// rewarded flows are switched on. Delays, counts and coin amounts are not compared, so they can be
// tuned freely as long as the loader accepts them. The first rule, though, has to stay on game
// over with two networks.
TEST(AdRulesLoader, TheShippedFileOpensEveryAdvertFlow) {
    engine::StandardEngine engine;
    const std::optional<std::string> text = engine.resources().readText("data/adverts.json");
    ASSERT_TRUE(text);
    AdManager manager;
    ASSERT_EQ(AdRulesLoader::Load(*text, "adverts.json", manager), "");
    EXPECT_NE(manager.bannerAdType, BannerAdType::NONE);
    ASSERT_FALSE(manager.listShowInterstitialAdConfig.empty());
    EXPECT_EQ(manager.listShowInterstitialAdConfig[0].GameStateForShowingAd, IngameState::Ingame_GameOver);
    EXPECT_EQ(manager.listShowInterstitialAdConfig[0].ListInterstitialAdType.size(), 2u);
    EXPECT_EQ(manager.listRewardedAdType.size(), 2u);
}

// Each case pairs a faulty text with the start of the message it must produce. Fields inside lists
// are named by their full path with indexes from 0, such as listShowInterstitialAdConfig[0].Delay.
TEST(AdRulesLoader, AMistakeIsNamedByFileAndFieldAndChangesNothing) {
    using Json = nlohmann::json;
    // Some limits depend on other values or on the number type. The maximum must be above the
    // minimum, so with 50 in the valid text the lowest maximum is 51 and 50 itself is refused.
    // 5000000000 is a whole number but does not fit a 32-bit int. 1e300 fits a double and is
    // refused by the field's range, while 1e400 fits none and is reported for the whole file; it
    // is raw text because a double in an edit could not hold it. Fifty brackets exceed the 32
    // levels allowed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"bannerAdType\": ", "adverts.json: (file): not valid JSON"},
        {"[]", "adverts.json: (top level): expected an object"},
        {Edited([](Json& r) { r.erase("rewardDelay"); }), "adverts.json: rewardDelay: missing"},
        {Edited([](Json& r) { r["bannerAdTyp"] = "NONE"; }), "adverts.json: bannerAdTyp: unknown field"},
        {Edited([](Json& r) { r["bannerAdType"] = "GOOGLE"; }),
         "adverts.json: bannerAdType: expected one of NONE, ADMOB, VANTOR"},
        {Edited([](Json& r) { r["bannerAdType"] = 1; }), "adverts.json: bannerAdType: expected one of"},
        {Edited([](Json& r) { r["showingBannerAdDelay"] = -0.5; }),
         "adverts.json: showingBannerAdDelay: expected"},
        {Edited([](Json& r) { r["showingRewardedVideoAdDelay"] = "soon"; }),
         "adverts.json: showingRewardedVideoAdDelay: expected"},
        {Edited([](Json& r) { r["listShowInterstitialAdConfig"][0]["GameStateCountForShowingAd"] = 0; }),
         "adverts.json: listShowInterstitialAdConfig[0].GameStateCountForShowingAd: expected a whole number "
         "from 1"},
        {Edited([](Json& r) { r["listShowInterstitialAdConfig"][1]["GameStateCountForShowingAd"] = 2.5; }),
         "adverts.json: listShowInterstitialAdConfig[1].GameStateCountForShowingAd: expected a whole number"},
        {Edited(
             [](Json& r) { r["listShowInterstitialAdConfig"][0]["GameStateForShowingAd"] = "Ingame_Lost"; }),
         "adverts.json: listShowInterstitialAdConfig[0].GameStateForShowingAd: expected one of "
         "Ingame_Playing"},
        {Edited([](Json& r) { r["listShowInterstitialAdConfig"][0]["ListInterstitialAdType"][1] = "NONE"; }),
         "adverts.json: listShowInterstitialAdConfig[0].ListInterstitialAdType[1]: expected one of VANTOR, "
         "ADMOB"},
        {Edited([](Json& r) { r["listShowInterstitialAdConfig"][0]["Delay"] = 1; }),
         "adverts.json: listShowInterstitialAdConfig[0].Delay: unknown field"},
        {Edited([](Json& r) { r["listShowInterstitialAdConfig"] = Json::object(); }),
         "adverts.json: listShowInterstitialAdConfig: expected a list"},
        {Edited([](Json& r) { r["listRewardedAdType"] = "ADMOB"; }),
         "adverts.json: listRewardedAdType: expected a list"},
        {Edited([](Json& r) { r["minRewardedCoins"] = -1; }),
         "adverts.json: minRewardedCoins: expected a whole number from 0"},
        {Edited([](Json& r) { r["maxRewardedCoins"] = 50; }),
         "adverts.json: maxRewardedCoins: expected a whole number from 51"},
        {Edited([](Json& r) { r["maxRewardedCoins"] = 5000000000; }),
         "adverts.json: maxRewardedCoins: expected"},
        {Edited([](Json& r) { r["rewardDelay"] = 1e300; }),
         "adverts.json: rewardDelay: expected a number from 0 to 60"},
        {"{\"rewardDelay\": 1e400}", "adverts.json: (file): a number is beyond the range of a double"},
        {std::string(50, '[') + std::string(50, ']'), "adverts.json: (file): nested deeper than 32 levels"},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        // A new manager for each case, so the checks below see its starting values and not
        // something left by an earlier text.
        AdManager manager;
        const std::string error = AdRulesLoader::Load(json, "adverts.json", manager);
        // rfind with position 0 matches only at the very start, so this is a prefix test: the rest
        // of the message may change freely. An empty error, meaning that the text was accepted,
        // fails it as well.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        // The valid text would set VANTOR, two rules, two rewarded networks and a minimum of 50.
        // Finding the starting values instead shows that nothing was written before the mistake
        // was found, even where it sits in the last field, as with rewardDelay.
        EXPECT_EQ(manager.bannerAdType, BannerAdType::NONE);
        EXPECT_TRUE(manager.listShowInterstitialAdConfig.empty());
        EXPECT_TRUE(manager.listRewardedAdType.empty());
        EXPECT_EQ(manager.minRewardedCoins, 100);
    }
}
