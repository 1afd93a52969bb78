#include "online/LeaderboardManager.h"

#include "data/PreferenceKey.h"
#include "online/UrlEscape.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

using Tarnwick::PlayerLeaderboardData;

bool failed(const engine::HttpResult& result) {
    return result.kind != engine::HttpResult::Kind::Success;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A decimal 32-bit integer with surrounding white space and a leading sign allowed.
std::optional<std::int32_t> parseLevel(std::string_view field) {
    std::string_view digits = trimmed(field);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return level;
}

// Name and level of one "name|level|..." line; nothing when the level is missing or not an integer.
std::optional<PlayerLeaderboardData> parseLine(std::string_view line) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(bar + 1);
    const std::optional<std::int32_t> level = parseLevel(rest.substr(0, rest.find('|')));
    if (!level) return std::nullopt;
    PlayerLeaderboardData entry;
    entry.SetName(std::string(line.substr(0, bar)));
    entry.SetLevel(*level);
    return entry;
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

void LeaderboardManager::CheckUsernameExists(std::string username, std::function<void(bool)> callback) {
    startTask(CRGetPlayerLeaderboardData([username = std::move(username), callback = std::move(callback)](
                                             std::vector<PlayerLeaderboardData> list) {
        const bool exists = std::any_of(list.begin(), list.end(), [&](const PlayerLeaderboardData& entry) {
            return entry.Name == username;
        });
        if (callback) callback(exists);
    }));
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
    std::function<void(std::vector<PlayerLeaderboardData>)> callback) {
    startTask(CRGetPlayerLeaderboardData(std::move(callback)));
}

engine::Task LeaderboardManager::CRGetPlayerLeaderboardData(
    std::function<void(std::vector<PlayerLeaderboardData>)> callback) {
    const std::shared_ptr<engine::HttpRequest> download =
        engine().http().get(GetLeaderboardDataUrl() + "/pipe");
    co_await engine::waitUntilDone(download);
    if (failed(download->result())) {
        engine::log::warning("Error downloading: " + download->result().error);
        co_return;
    }
    if (callback) callback(ConvertData(download->result().body));
}

std::vector<PlayerLeaderboardData> LeaderboardManager::ConvertData(std::string_view data) {
    std::vector<PlayerLeaderboardData> entries;
    int skipped = 0;
    for (std::size_t start = 0; start < data.size();) {
        const std::size_t end = std::min(data.find('\n', start), data.size());
        const std::string_view line = data.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (std::optional<PlayerLeaderboardData> entry = parseLine(line))
            entries.push_back(std::move(*entry));
        else
            ++skipped;
    }
    if (skipped > 0)
        engine::log::warning("Leaderboard: " + std::to_string(skipped) +
                             " malformed line(s) of the ranking skipped");
    const PlayerLeaderboardDataComparer comparer;
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const PlayerLeaderboardData& x, const PlayerLeaderboardData& y) {
                         return comparer.Compare(x, y) < 0;
                     });
    return entries;
}
