#include "platform/net/HttpClient.h"

#include "platform/base/Settings.h"

namespace engine {

HttpSettings HttpSettings::fromSettings(const Settings& settings) {
    HttpSettings http;
    http.connectTimeoutSeconds = settings.getDouble("http.connectTimeoutSeconds", http.connectTimeoutSeconds);
    http.totalTimeoutSeconds = settings.getDouble("http.totalTimeoutSeconds", http.totalTimeoutSeconds);
    http.maxBodyBytes =
        static_cast<std::size_t>(settings.getInt("http.maxBodyBytes", static_cast<int>(http.maxBodyBytes)));
    return http;
}

void HttpRequest::finish(HttpResult result) {
    if (done_) return;  // the first outcome stands
    result_ = std::move(result);
    done_ = true;
}

}  // namespace engine
