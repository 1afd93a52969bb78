// Sharing: the latest screenshot with the share text and store link, the tweet and feed links, the
// URL escaping they use, and the deployment links taken from the settings.
#include "online/ShareManager.h"
#include "online/UrlEscape.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/net/PlatformServices.h"
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>  // Required for: getpid (a folder of this test run's own)

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using fixtures::kFrame;

namespace {

constexpr const char* kAppUrl = "https://store.example/store/apps/details?id=com.example.spinshot";

// `json` must be a valid settings document, because the parsed result is used without a check. The
// other backends are left unset.
engine::EngineBackends withSettings(const char* json) {
    std::string error;
    engine::EngineBackends backends;
    backends.settings = std::make_unique<engine::Settings>(*engine::Settings::fromJson(json, error));
    return backends;
}

// The members build on each other in this order: the engine reads the settings, the registry is
// made from the engine, and `share` refers to the manager inside the registry. The constructor
// body then fills in the links, so tests that do not use this fixture start without them.
struct ShareTest : ::testing::Test {
    engine::StandardEngine engine{withSettings(R"({"share": {"feedDialogHost": "feed.example"}})")};
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    Tarnwick::ShareManager& share = *registry.share;

    ShareTest() {  // the links a scene authors from the deployment settings
        share.appUrl = kAppUrl;
        share.titterAddress = "http://tweets.example/intent/tweet";
        share.fbAppID = "1234567890123456";
    }

    const std::vector<std::string>& opened() { return fixtures::platform(engine).openedUrls(); }
    const std::vector<engine::ShareRequest>& shares() { return fixtures::platform(engine).shares(); }
};

struct ShareSheet : ShareTest {};
struct ShareLinks : ShareTest {};

}  // namespace

TEST(ShareEscaping, FollowsTheServiceRule) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Spaces become plus signs, and hex digits are lower case. Escaping works byte by byte, so the
    // two UTF-8 bytes of one accented letter give %c3%a9. Of the punctuation, only - _ . ~ * ( )
    // pass unchanged.
    const Case cases[] = {
        {"Hey Guys! Check out my score: ", "Hey+Guys%21+Check+out+my+score%3a+"},
        {"a|b", "a%7cb"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"Az09-_.~*()", "Az09-_.~*()"},
        {"\xC3\xA9\t\x7F", "%c3%a9%09%7f"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Tarnwick::EscapeUrl(c.text), c.escaped) << c.text;
}

TEST_F(ShareSheet, WithoutAScreenshotTheTextGoesAlone) {
    share.NativeShare();
    ASSERT_EQ(shares().size(), 1u);
    // The first two fields, the file path and its type, stay empty when there is no picture. The
    // link follows the text directly, since the text ends in a space of its own.
    EXPECT_EQ(shares()[0], (engine::ShareRequest{"", "", "Share With",
                                                 std::string("Can you beat my score!!! ") + kAppUrl}));
}

TEST_F(ShareSheet, EachCaptureReplacesTheLastAndTheShareAttachesTheLatest) {
    engine.runFrame(kFrame);
    share.CreateScreenshot();
    EXPECT_FALSE(share.Screenshot().has_value()) << "the capture waits for the drawn frame";
    engine.runFrame(kFrame);
    ASSERT_TRUE(share.Screenshot().has_value());
    EXPECT_EQ(share.Screenshot()->width, 720);

    // A new display size makes the second capture distinguishable from the first, which was 720
    // wide. This time the capture task is started directly and finishes within the next frame.
    engine.display() = {360, 640};
    share.startTask(share.CRTakeScreenshot());
    engine.runFrame(kFrame);
    ASSERT_TRUE(share.Screenshot().has_value());
    EXPECT_EQ(share.Screenshot()->width, 360);
    EXPECT_EQ(share.Screenshot()->height, 640);

    share.NativeShare();
    ASSERT_EQ(shares().size(), 1u);
    const engine::ShareRequest& request = shares()[0];
    EXPECT_EQ(std::filesystem::path(request.filePath).filename(), "Image.png");
    EXPECT_EQ(request.mimeType, "image/png");
    EXPECT_EQ(request.text, std::string("Can you beat my score!!! ") + kAppUrl);
    // file_size throws if the file does not exist, so this line also proves that the picture was
    // written before the share was recorded.
    EXPECT_GT(std::filesystem::file_size(request.filePath), 0u);
}

// A cache folder others may write in (as one another user made first in the temporary folder, with a
// link in it where the picture goes) is not written to: the text goes alone and the link's file is kept.
TEST(ShareSheetFolder, WithoutAFolderOfTheUsersOwnTheTextGoesAloneAndNothingIsWritten) {
    // The process id in the name keeps test runs at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("spinshot-share-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Opens the folder to all users, which is the condition under which the share must refuse to
    // write there.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const std::filesystem::path victim = folder / "victim.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the link to it is made.
    std::ofstream(victim) << "the player's file";
    std::filesystem::create_symlink(victim, folder / "Image.png");

    engine::EngineBackends backends = withSettings("{}");
    backends.platform = std::make_unique<engine::HeadlessPlatform>(folder);
    engine::StandardEngine engine{std::move(backends)};
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    engine.runFrame(kFrame);
    registry.share->CreateScreenshot();
    engine.runFrame(kFrame);
    // The capture itself succeeds and is held in memory; it is only the file that must not be
    // written. Without this check an empty path could simply mean that there was no picture.
    ASSERT_TRUE(registry.share->Screenshot().has_value());

    registry.share->NativeShare();
    const auto& shares = fixtures::platform(engine).shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].filePath, "");
    std::ifstream kept(victim);
    // Writing through the link would have replaced this content, although the share names only
    // Image.png.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's file");
    std::filesystem::remove_all(folder);
}

TEST_F(ShareLinks, TheTweetCarriesTwoEscapedParameters) {
    share.TwitterShare();
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0],
              "http://tweets.example/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+&lang=en");
}

TEST_F(ShareLinks, TheFeedLinkHasAPictureOnlyWhenOneIsSet) {
    share.FacebookShare();
    // The same call is made before and after this line, and the opened links are kept in order.
    // The picture parameter goes between the link and the caption, and the rest stays identical.
    share.pictureUrl = "http://pictures.example/score.jpg";
    share.FacebookShare();
    ASSERT_EQ(opened().size(), 2u);
    const std::string tail =
        std::string("&caption=Check out My New Score: &description=") + share.description;
    EXPECT_EQ(opened()[0],
              std::string("https://feed.example/dialog/feed?app_id=1234567890123456&link=") + kAppUrl + tail);
    EXPECT_EQ(opened()[1], std::string("https://feed.example/dialog/feed?app_id=1234567890123456&link=") +
                               kAppUrl + "&picture=http://pictures.example/score.jpg" + tail);
}

TEST(ShareSettings, TheFeedLinkHasOneSchemeWithOrWithoutOneInTheSetting) {
    // A bare host gets a scheme, https is kept, and http is replaced by https. The slash at the
    // end of the third host must not lead to a double one before `dialog`.
    for (const char* host : {"feed.example", "https://feed.example", "http://feed.example/"}) {
        SCOPED_TRACE(host);
        engine::StandardEngine engine{
            withSettings((std::string(R"({"share": {"feedDialogHost": ")") + host + R"("}})").c_str())};
        fixtures::Registry registry = fixtures::buildRegistry(engine);
        registry.share->FacebookShare();
        ASSERT_EQ(fixtures::platform(engine).openedUrls().size(), 1u);
        EXPECT_TRUE(
            fixtures::platform(engine).openedUrls()[0].starts_with("https://feed.example/dialog/feed?"));
    }
}

TEST(ShareSettings, TheShippedSettingsGiveAFeedLinkWithOneScheme) {
    // Reads the settings file from the assets folder given by the build, so a wrong host written
    // there fails this test.
    std::ifstream file(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "settings.json");
    const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::StandardEngine engine{withSettings(json.c_str())};
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    registry.share->FacebookShare();
    ASSERT_EQ(fixtures::platform(engine).openedUrls().size(), 1u);
    const std::string& url = fixtures::platform(engine).openedUrls()[0];
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_EQ(url.find("://", 8), std::string::npos) << url;
}

TEST(ShareSettings, AMissingLinkOpensNothingAndSaysSo) {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    // Capturing begins after the registry is built, so the two lines expected below come from the
    // two share calls, one each.
    engine::log::ScopedCapture log;
    registry.share->TwitterShare();
    registry.share->FacebookShare();
    EXPECT_TRUE(fixtures::platform(engine).openedUrls().empty());
    EXPECT_EQ(log.lines().size(), 2u);
}
