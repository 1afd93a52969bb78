#include "online/LeaderboardManager.h"

#include "data/PreferenceKey.h"
#include "online/RankingConversion.h"
#include "online/UrlEscape.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

using Tarnwick::PlayerLeaderboardData;

bool failed(const engine::HttpResult& result) {
    return result.kind != engine::HttpResult::Kind::Success;
}

// A frame's share of converting rankings: 2 ms of work, and never more than 65,536 steps (lines read
// or entries placed) a slice, so that a ranking at the body cap takes several frames however fast the
// machine. A ranking of the usual size, some hundreds of lines, is done within the first slice.
constexpr double kConversionSliceSeconds = 0.002;
constexpr std::size_t kConversionStepsPerSlice = 1 << 16;

void logSkippedLines(int skipped) {
    if (skipped > 0)
        engine::log::warning("Leaderboard: " + std::to_string(skipped) +
                             " malformed line(s) of the ranking skipped");
}

}  // namespace

void LeaderboardManager::ConfigureFrom(const engine::Settings& settings) {
    serviceBaseUrl_ = settings.getString("leaderboard.baseUrl", "");
    leaderboardPrivateCode = settings.getString("leaderboard.writeCode", "");
    leaderboardPublicCode = settings.getString("leaderboard.readCode", "");
    probeUrl_ = settings.getString("leaderboard.probeUrl", "");
}

void LeaderboardManager::CheckConnectedInternet(std::function<void(bool)> callback) {
    startTask(CRCheckingConnectedInternet(std::move(callback)));
}

engine::Task LeaderboardManager::CRCheckingConnectedInternet(std::function<void(bool)> callback) {
    const std::shared_ptr<engine::HttpRequest> probe = engine().http().get(probeUrl_);
    co_await engine::waitUntilDone(probe);
    if (callback) callback(!failed(probe->result()));
}

bool LeaderboardManager::IsSetUsername() const {
    return !engine().preferences().getString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK, "").empty();
}

void LeaderboardManager::CheckUsernameExists(std::string username, std::function<void(bool)> callback,
                                             std::function<void()> onFailure) {
    startTask(CRGetPlayerLeaderboardData(
        [username = std::move(username),
         callback = std::move(callback)](std::vector<PlayerLeaderboardData> list) {
            const bool exists =
                std::any_of(list.begin(), list.end(),
                            [&](const PlayerLeaderboardData& entry) { return entry.Name == username; });
            if (callback) callback(exists);
        },
        std::move(onFailure)));
}

void LeaderboardManager::SetPlayerLeaderboardData() {
    startTask(CRUpdatePlayerLeaderboardData());
}

engine::Task LeaderboardManager::CRUpdatePlayerLeaderboardData() {
    const engine::PreferenceStore& preferences = engine().preferences();
    return CRPost(preferences.getString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK, ""),
                  preferences.getInt(Tarnwick::PreferenceKey::SAVED_LEVEL_PPK, 0));
}

void LeaderboardManager::SetTest(std::string name, std::int32_t level) {
    startTask(CRPost(std::move(name), level));
}

// The service's answer to a post is not looked at: a failed post is simply not noticed.
engine::Task LeaderboardManager::CRPost(std::string name, std::int32_t level) {
    const std::shared_ptr<engine::HttpRequest> post = engine().http().get(
        SetLeaderboardDataUrl() + "/add-pipe/" + Tarnwick::EscapeUrl(name) + "/" + std::to_string(level));
    co_await engine::waitUntilDone(post);
}

void LeaderboardManager::GetPlayerLeaderboardData(
    std::function<void(std::vector<PlayerLeaderboardData>)> callback, std::function<void()> onFailure) {
    startTask(CRGetPlayerLeaderboardData(std::move(callback), std::move(onFailure)));
}

engine::Task LeaderboardManager::CRGetPlayerLeaderboardData(
    std::function<void(std::vector<PlayerLeaderboardData>)> callback, std::function<void()> onFailure) {
    const std::shared_ptr<engine::HttpRequest> download =
        engine().http().get(GetLeaderboardDataUrl() + "/pipe");
    co_await engine::waitUntilDone(download);
    if (failed(download->result())) {
        engine::log::warning("Error downloading: " + download->result().error);
        if (onFailure) onFailure();
        co_return;
    }
    // A large ranking is converted a slice a frame and handed over in a frame of its own, so that no
    // frame waits for all of it; one of the usual size is converted and handed over at once.
    RankingConversion conversion(download->result().body);
    if (!ConvertSlice(conversion)) {
        do {
            co_await engine::nextFrame();
        } while (!ConvertSlice(conversion));
        do {
            co_await engine::nextFrame();
        } while (!TakeFrameForHandOver());
    }
    logSkippedLines(conversion.skippedLines());
    if (callback) callback(conversion.takeEntries());
}

bool LeaderboardManager::ConvertSlice(RankingConversion& conversion) {
    const std::uint64_t frame = engine().clock().frameCount();
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        budgetLeftSeconds_ = kConversionSliceSeconds;
    }
    if (budgetLeftSeconds_ <= 0.0) return conversion.done();
    const auto start = std::chrono::steady_clock::now();
    const bool done = conversion.advanceFor(budgetLeftSeconds_, kConversionStepsPerSlice);
    budgetLeftSeconds_ -= std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return done;
}

bool LeaderboardManager::TakeFrameForHandOver() {
    const std::uint64_t frame = engine().clock().frameCount();
    if (frame == budgetFrame_) return false;
    budgetFrame_ = frame;
    budgetLeftSeconds_ = 0.0;
    return true;
}

std::vector<PlayerLeaderboardData> LeaderboardManager::ConvertData(std::string_view data) {
    RankingConversion conversion(data);
    conversion.advance(std::numeric_limits<std::size_t>::max());
    logSkippedLines(conversion.skippedLines());
    return conversion.takeEntries();
}
