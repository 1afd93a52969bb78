#include "platform/net/HttpClient.h"

#include "platform/base/Settings.h"

namespace engine {

namespace {

// The game's requests are small and must give up in reasonable time, so none of these can be lifted.
constexpr double kShortestTimeoutSeconds = 0.1;
constexpr double kLongestTimeoutSeconds = 300.0;
constexpr int kLargestBodyBytes = 64 << 20;

}  // namespace

HttpSettings HttpSettings::fromSettings(const Settings& settings) {
    HttpSettings http;
    http.connectTimeoutSeconds = settings.getDouble("http.connectTimeoutSeconds", http.connectTimeoutSeconds,
                                                    kShortestTimeoutSeconds, kLongestTimeoutSeconds);
    http.totalTimeoutSeconds = settings.getDouble("http.totalTimeoutSeconds", http.totalTimeoutSeconds,
                                                  kShortestTimeoutSeconds, kLongestTimeoutSeconds);
    http.maxBodyBytes = static_cast<std::size_t>(
        settings.getInt("http.maxBodyBytes", static_cast<int>(http.maxBodyBytes), 1, kLargestBodyBytes));
    return http;
}

void HttpRequest::finish(HttpResult result) {
    if (done_) return;  // the first outcome stands
    result_ = std::move(result);
    done_ = true;
}

}  // namespace engine
