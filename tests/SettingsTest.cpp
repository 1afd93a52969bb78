#include "platform/base/Log.h"
#include "platform/base/Settings.h"

#include <gtest/gtest.h>

namespace {

using engine::Settings;

const char* kSettings = R"({
    "leaderboard": {"address": "http://127.0.0.1:1/", "privateCode": "s3cr3t-code", "retries": 3},
    "http": {"totalTimeoutSeconds": 12.5, "maxBodyBytes": 65536},
    "ads": {"enabled": true, "placements": ["banner", "video"]},
    "big": 9223372036854775807,
    "nothing": null
})";

Settings parsed() {
    std::string error;
    const std::optional<Settings> settings = Settings::fromJson(kSettings, error);
    EXPECT_TRUE(settings) << error;
    return settings.value_or(Settings{});
}

TEST(SettingsTest, ValuesByDottedKey) {
    const Settings settings = parsed();
    EXPECT_EQ(settings.getString("leaderboard.address", ""), "http://127.0.0.1:1/");
    EXPECT_EQ(settings.getInt("leaderboard.retries", 0), 3);
    EXPECT_EQ(settings.getDouble("http.totalTimeoutSeconds", 0), 12.5);
    EXPECT_EQ(settings.getDouble("http.maxBodyBytes", 0), 65536.0);  // integers read as numbers too
    EXPECT_TRUE(settings.getBool("ads.enabled", false));
    EXPECT_EQ(settings.getString("ads.placements.1", ""), "video");
    EXPECT_TRUE(settings.has("leaderboard.privateCode"));
    EXPECT_FALSE(settings.has("leaderboard"));
    EXPECT_FALSE(settings.has("nothing"));
}

TEST(SettingsTest, AbsentOrMistypedValuesGiveTheDefaultAndNeverLogTheValue) {
    const Settings settings = parsed();
    engine::log::ScopedCapture log;
    EXPECT_EQ(settings.getString("share.storeLink", "none"), "none");
    EXPECT_EQ(settings.getInt("leaderboard.privateCode", -1), -1);
    EXPECT_EQ(settings.getInt("http.totalTimeoutSeconds", -1), -1);  // not a whole number
    EXPECT_EQ(settings.getInt("big", -1), -1);                       // beyond int
    EXPECT_EQ(settings.getBool("leaderboard.retries", true), true);
    EXPECT_EQ(settings.getString("leaderboard.retries", "d"), "d");
    EXPECT_TRUE(log.contains("leaderboard.privateCode"));
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_EQ(Settings().getDouble("http.connectTimeoutSeconds", 5.0), 5.0);
}

TEST(SettingsTest, BadFilesAreRefusedWithoutQuotingThem) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"leaderboard": {"privateCode": s3cr3t}})", "not valid JSON"},
        {R"(["s3cr3t"])", "top level must be an object"},
        {R"({"a.b": "s3cr3t", "a": {"b": "other"}})", "'a.b' is given twice"},
        {"", "not valid JSON"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(Settings::fromJson(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    }
}

}  // namespace
