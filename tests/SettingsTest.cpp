/*
 * Checks how JSON text becomes typed values looked up by dotted key, and what happens to text or
 * values that do not fit. A document that cannot be accepted is refused as a whole, with the
 * reason in an error string. A value of the wrong type or outside its range is noticed only when a
 * getter asks for it, which then logs the key and returns the caller's default. Several inputs
 * carry a marker text, so the tests can prove that neither errors nor log lines repeat what a
 * settings file contains.
 */
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using engine::Settings;

// `big` is the largest signed 64-bit integer: it parses as a whole number but does not fit an int.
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
    // If parsing fails, the test is already marked as failed and goes on with empty settings
    // instead of reading an empty optional.
    return settings.value_or(Settings{});
}

TEST(SettingsTest, ValuesByDottedKey) {
    const Settings settings = parsed();
    EXPECT_EQ(settings.getString("leaderboard.address", ""), "http://127.0.0.1:1/");
    EXPECT_EQ(settings.getInt("leaderboard.retries", 0, 0, 10), 3);
    EXPECT_EQ(settings.getDouble("http.totalTimeoutSeconds", 0, 0, 300), 12.5);
    EXPECT_EQ(settings.getDouble("http.maxBodyBytes", 0, 1, 1e6), 65536.0);  // integers read as numbers too
    EXPECT_TRUE(settings.getBool("ads.enabled", false));
    // Array elements are addressed by their index, counted from 0.
    EXPECT_EQ(settings.getString("ads.placements.1", ""), "video");
    EXPECT_TRUE(settings.has("leaderboard.privateCode"));
    // Only single values count as present: an object is not one, and neither is null.
    EXPECT_FALSE(settings.has("leaderboard"));
    EXPECT_FALSE(settings.has("nothing"));
}

TEST(SettingsTest, AbsentOrMistypedValuesGiveTheDefaultAndNeverLogTheValue) {
    const Settings settings = parsed();
    engine::log::ScopedCapture log;
    EXPECT_EQ(settings.getString("share.storeLink", "none"), "none");
    EXPECT_EQ(settings.getInt("leaderboard.privateCode", -1, -1, 1), -1);
    EXPECT_EQ(settings.getInt("http.totalTimeoutSeconds", -1, -1, 100), -1);  // not a whole number
    EXPECT_EQ(settings.getInt("big", -1, INT_MIN, INT_MAX), -1);              // beyond int
    EXPECT_EQ(settings.getBool("leaderboard.retries", true), true);
    EXPECT_EQ(settings.getString("leaderboard.retries", "d"), "d");
    EXPECT_TRUE(log.contains("leaderboard.privateCode"));
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_EQ(Settings().getDouble("http.connectTimeoutSeconds", 5.0, 0.1, 300), 5.0);
}

TEST(SettingsTest, BadFilesAreRefusedWithoutQuotingThem) {
    // In the third case the flat key `a.b` and the member `b` inside `a` end up as the same dotted
    // key. The last case has 41 levels and carries the marker as a key, so the error may not quote
    // that either.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"leaderboard": {"privateCode": s3cr3t}})", "not valid JSON"},
        {R"(["s3cr3t"])", "top level must be an object"},
        {R"({"a.b": "s3cr3t", "a": {"b": "other"}})", "'a.b' is given twice"},
        {"", "not valid JSON"},
        {R"({"http": {"totalTimeoutSeconds": 1e400}, "code": "s3cr3t"})", "beyond the range of a double"},
        {R"({"code": "s3cr3t", "n": -1e309})", "beyond the range of a double"},
        {(std::string(100000, '[') + std::string(100000, ']')), "nested deeper than 32 levels"},
        {(R"({"s3cr3t": )" + std::string(40, '{') + std::string(41, '}')), "nested deeper than 32"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(Settings::fromJson(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    }
}

TEST(SettingsTest, ANumberOutsideItsRangeIsRefusedNamingTheKey) {
    std::string error;
    const std::optional<Settings> settings = Settings::fromJson(
        R"({"http": {"maxBodyBytes": -1, "totalTimeoutSeconds": 1e300, "connectTimeoutSeconds": 2}})", error);
    ASSERT_TRUE(settings) << error;
    engine::log::ScopedCapture log;
    // Ranges belong to the getters, which is why the same text parsed without an error. 1 << 26 is
    // the 67108864 named in the message.
    EXPECT_EQ(settings->getInt("http.maxBodyBytes", 1024, 1, 1 << 26), 1024);
    EXPECT_TRUE(log.contains("'http.maxBodyBytes' must be from 1 to 67108864")) << log.lines().front();
    EXPECT_EQ(settings->getDouble("http.totalTimeoutSeconds", 15.0, 0.1, 300.0), 15.0);
    EXPECT_TRUE(log.contains("'http.totalTimeoutSeconds' must be from 0.1 to 300"));
    EXPECT_EQ(settings->getDouble("http.connectTimeoutSeconds", 5.0, 0.1, 300.0), 2.0);  // inside: kept
    EXPECT_EQ(settings->getInt("http.connectTimeoutSeconds", 5, 2, 2), 2);               // bounds included
    // One line for each of the two refused values; the accepted ones log nothing.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
