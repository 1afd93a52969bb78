#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// libcurl reads 0 as "no limit" (or its 300-second connect default), so every limit is at least 1 ms.
long millisecondsOf(double seconds, double fallbackSeconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = fallbackSeconds;
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 24.0 * 3600.0 * 1000.0));
}

HttpResult networkError(std::string error) {
    return {HttpResult::Kind::NetworkError, 0, {}, std::move(error)};
}

void initialiseCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;  // a failed init shows up as failing requests, each with its own error
}

struct Transfer {
    std::shared_ptr<HttpRequest> request = std::make_shared<HttpRequest>();
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() { curl_easy_cleanup(easy); }
};

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return 0;  // anything but `bytes` makes libcurl abort the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

}  // namespace

class CurlHttpClient::Transfers {
  public:
    explicit Transfers(HttpSettings settings) : settings_(settings), multi_(curl_multi_init()) {}

    ~Transfers() {
        for (const auto& transfer : running_) {
            curl_multi_remove_handle(multi_, transfer->easy);
            transfer->request->finish(networkError("cancelled: the HTTP client shut down"));
        }
        running_.clear();
        curl_multi_cleanup(multi_);
    }

    std::shared_ptr<HttpRequest> start(const std::string& url) {
        auto transfer = std::make_unique<Transfer>();
        std::shared_ptr<HttpRequest> request = transfer->request;
        transfer->easy = curl_easy_init();
        if (!multi_ || !transfer->easy) {
            request->finish(networkError("cannot start a request: libcurl is not available"));
            return request;
        }
        configure(*transfer, url);
        if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            request->finish(networkError("cannot start a request: libcurl refused it"));
            return request;
        }
        running_.push_back(std::move(transfer));
        return request;
    }

    void poll() {
        if (running_.empty()) return;
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        for (const auto& transfer : running_) reportProgress(*transfer);
    }

    std::size_t activeCount() const { return running_.size(); }

  private:
    void configure(Transfer& transfer, const std::string& url) const {
        CURL* easy = transfer.easy;
        transfer.maxBodyBytes = settings_.maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millisecondsOf(settings_.connectTimeoutSeconds, 5));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millisecondsOf(settings_.totalTimeoutSeconds, 15));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receiveBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's own thread
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Spinshot");
    }

    void finish(CURL* easy, CURLcode code) {
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [easy](const auto& transfer) { return transfer->easy == easy; });
        if (it == running_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(*it);
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        transfer->request->finish(resultOf(*transfer, code));
    }

    HttpResult resultOf(Transfer& transfer, CURLcode code) const {
        if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            return networkError("the response body is larger than " + std::to_string(settings_.maxBodyBytes) +
                                " bytes");
        }
        if (code != CURLE_OK) {
            std::string error = curl_easy_strerror(code);
            if (transfer.errorText[0] != '\0') error.append(": ").append(transfer.errorText);
            return networkError(std::move(error));
        }
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        const auto kind = status >= 400 ? HttpResult::Kind::HttpError : HttpResult::Kind::Success;
        std::string error =
            kind == HttpResult::Kind::HttpError ? "HTTP status " + std::to_string(status) : "";
        return {kind, status, std::move(transfer.body), std::move(error)};
    }

    static void reportProgress(Transfer& transfer) {
        curl_off_t received = 0;
        curl_off_t expected = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        if (expected > 0) {
            // Short of 1 until the request is really done.
            transfer.request->setProgress(std::min(0.99f, static_cast<float>(received) / expected));
        }
    }

    HttpSettings settings_;
    CURLM* multi_;
    std::vector<std::unique_ptr<Transfer>> running_;
};

CurlHttpClient::CurlHttpClient(HttpSettings settings) {
    initialiseCurlOnce();
    transfers_ = std::make_unique<Transfers>(settings);
}

CurlHttpClient::~CurlHttpClient() = default;

std::shared_ptr<HttpRequest> CurlHttpClient::get(std::string url) {
    return transfers_->start(url);
}

void CurlHttpClient::poll() {
    transfers_->poll();
}

std::size_t CurlHttpClient::activeCount() const {
    return transfers_->activeCount();
}

}  // namespace engine
