/*
 * Fetches URLs with libcurl's multi interface, driven by poll(), which the owner has to keep
 * calling. get() hands back a shared HttpRequest at once; the matching Transfer collects the body
 * in receiveBody(), and when libcurl reports it done, finish() puts the outcome on that request as
 * an HttpResult. Failures to start arrive the same way, as a request already finished. libcurl
 * itself is loaded at the first get() and reached through function pointers.
 */
#include "platform/curl/CurlHttpClient.h"

#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"

#include <curl/curl.h>  // Required for: the types of the libcurl functions below

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// libcurl reads 0 as "no limit" (or its 300-second connect default), so every limit is at least 1 ms.
long millisecondsOf(double seconds, double fallbackSeconds) {
    // Written as !(seconds > 0) so that NaN takes the fallback too, as zero, negative and infinite
    // values do.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = fallbackSeconds;
    // Rounded up and held between 1 ms and a day: 2.5 s gives 2500, 0.0001 s gives 1.
    return static_cast<long>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 24.0 * 3600.0 * 1000.0));
}

HttpResult networkError(std::string error) {
    return {HttpResult::Kind::NetworkError, 0, {}, std::move(error)};
}

// libcurl is not linked at exec: it and the TLS, Kerberos and LDAP libraries it brings in are loaded at
// the first request, so start-up does without them and a game that asks nothing never loads them.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl functions the client calls, found in the library once it is loaded.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    std::string error;  // why no request can be made; empty when libcurl is ready

    bool isReady() const { return error.empty(); }
};

CurlLibrary loadCurlLibrary() {
    SharedLibrary library(kCurlLibrary);
    CurlLibrary curl;
    // The chain stops at the first function that is missing, and globalInit() is called only when
    // all were found.
    const bool complete = library.bind(curl.globalInit, "curl_global_init") &&
                          library.bind(curl.multiInit, "curl_multi_init") &&
                          library.bind(curl.multiCleanup, "curl_multi_cleanup") &&
                          library.bind(curl.multiAddHandle, "curl_multi_add_handle") &&
                          library.bind(curl.multiRemoveHandle, "curl_multi_remove_handle") &&
                          library.bind(curl.multiPerform, "curl_multi_perform") &&
                          library.bind(curl.multiInfoRead, "curl_multi_info_read") &&
                          library.bind(curl.easyInit, "curl_easy_init") &&
                          library.bind(curl.easyCleanup, "curl_easy_cleanup") &&
                          library.bind(curl.easySetopt, "curl_easy_setopt") &&
                          library.bind(curl.easyGetinfo, "curl_easy_getinfo") &&
                          library.bind(curl.easyStrerror, "curl_easy_strerror");
    if (!complete) {
        curl.error = "libcurl is not available (" + library.error() + ")";
    } else if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        curl.error = "libcurl failed to start";
    }
    if (!curl.isReady()) log::warning("CurlHttpClient: " + curl.error + ", the game plays on offline");
    return curl;
}

// Loaded at the first request and kept for the process; a missing library is reported once.
const CurlLibrary& curlLibrary() {
    static const CurlLibrary library = loadCurlLibrary();
    return library;
}

// One request in flight: it owns the easy handle and shares the request with the caller. libcurl
// holds pointers into this struct, so it must stay at one address, and a handle that was added to
// the multi handle has to be removed from it before the struct is destroyed.
struct Transfer {
    explicit Transfer(const CurlLibrary& library) : curl(library) {}

    const CurlLibrary& curl;
    std::shared_ptr<HttpRequest> request = std::make_shared<HttpRequest>();
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl.easyCleanup(easy);
    }
};

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Subtracting from the limit cannot wrap, as the body never grows past it, while adding the
    // sizes could. With a limit of 1000 and 900 held, 200 more bytes exceed the 100 left.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return 0;  // anything but `bytes` makes libcurl abort the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

}  // namespace

// Drives the running transfers through one multi handle. multi_ stays null when libcurl is not
// ready, and then no function pointer is called: start() stops early and running_ stays empty.
class CurlHttpClient::Transfers {
  public:
    explicit Transfers(HttpSettings settings)
        : settings_(settings), curl_(curlLibrary()), multi_(curl_.isReady() ? curl_.multiInit() : nullptr) {}

    ~Transfers() {
        // Handles leave the multi handle first, then clear() frees them, then the multi handle
        // goes. Finishing each request keeps a caller who still holds one from waiting for an
        // answer that cannot come.
        for (const auto& transfer : running_) {
            curl_.multiRemoveHandle(multi_, transfer->easy);
            transfer->request->finish(networkError("cancelled: the HTTP client shut down"));
        }
        running_.clear();
        if (multi_) curl_.multiCleanup(multi_);
    }

    std::shared_ptr<HttpRequest> start(const std::string& url) {
        auto transfer = std::make_unique<Transfer>(curl_);
        std::shared_ptr<HttpRequest> request = transfer->request;
        if (!multi_ || !(transfer->easy = curl_.easyInit())) {
            const std::string why = curl_.isReady() ? "libcurl is not available" : curl_.error;
            request->finish(networkError("cannot start a request: " + why));
            return request;
        }
        configure(*transfer, url);
        if (curl_.multiAddHandle(multi_, transfer->easy) != CURLM_OK) {
            request->finish(networkError("cannot start a request: libcurl refused it"));
            return request;
        }
        // Moving the unique_ptr leaves the Transfer where it is, so the pointers configure() gave
        // to libcurl stay good.
        running_.push_back(std::move(transfer));
        return request;
    }

    void poll() {
        if (running_.empty()) return;
        int stillRunning = 0;
        curl_.multiPerform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_.multiInfoRead(multi_, &queued)) {
            // The message belongs to libcurl and goes invalid once its handle is removed, so
            // finish() gets the two values as copies.
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        for (const auto& transfer : running_) reportProgress(*transfer);
    }

    std::size_t activeCount() const { return running_.size(); }

  private:
    void configure(Transfer& transfer, const std::string& url) const {
        CURL* easy = transfer.easy;
        // easySetopt is variadic and converts nothing to the option's type: number options need
        // exactly a long or a curl_off_t, so keep the L suffixes and the casts.
        const auto setOption = curl_.easySetopt;
        transfer.maxBodyBytes = settings_.maxBodyBytes;
        setOption(easy, CURLOPT_URL, url.c_str());
        setOption(easy, CURLOPT_PRIVATE, &transfer);
        setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        setOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        setOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
        setOption(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        setOption(easy, CURLOPT_CONNECTTIMEOUT_MS, millisecondsOf(settings_.connectTimeoutSeconds, 5));
        setOption(easy, CURLOPT_TIMEOUT_MS, millisecondsOf(settings_.totalTimeoutSeconds, 15));
        // Turns away a body whose announced length is over the limit; receiveBody() counts the
        // bytes that arrive, for answers that announce none.
        setOption(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
        setOption(easy, CURLOPT_WRITEFUNCTION, receiveBody);
        setOption(easy, CURLOPT_WRITEDATA, &transfer);
        setOption(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        setOption(easy, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's own thread
        setOption(easy, CURLOPT_USERAGENT, "Spinshot");
    }

    void finish(CURL* easy, CURLcode code) {
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [easy](const auto& transfer) { return transfer->easy == easy; });
        if (it == running_.end()) return;
        // Taken out of running_ before its request finishes, so activeCount() no longer counts it;
        // the local owner keeps the easy handle alive while resultOf() still queries it.
        std::unique_ptr<Transfer> transfer = std::move(*it);
        running_.erase(it);
        curl_.multiRemoveHandle(multi_, easy);
        transfer->request->finish(resultOf(*transfer, code));
    }

    HttpResult resultOf(Transfer& transfer, CURLcode code) const {
        // Checked before the general code test, because an abort by receiveBody() reaches here as
        // a plain write error.
        if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            return networkError("the response body is larger than " + std::to_string(settings_.maxBodyBytes) +
                                " bytes");
        }
        if (code != CURLE_OK) {
            std::string error = curl_.easyStrerror(code);
            if (transfer.errorText[0] != '\0') error.append(": ").append(transfer.errorText);
            return networkError(std::move(error));
        }
        long status = 0;
        curl_.easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        // A 404 becomes an HttpError with its status and body kept; network errors carry neither.
        const auto kind = status >= 400 ? HttpResult::Kind::HttpError : HttpResult::Kind::Success;
        std::string error =
            kind == HttpResult::Kind::HttpError ? "HTTP status " + std::to_string(status) : "";
        return {kind, status, std::move(transfer.body), std::move(error)};
    }

    void reportProgress(Transfer& transfer) const {
        curl_off_t received = 0;
        curl_off_t expected = -1;
        curl_.easyGetinfo(transfer.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl_.easyGetinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        // Without a usable announced length the progress is left alone. 250 of 1000 bytes reports
        // 0.25, all 1000 report 0.99.
        if (expected > 0) {
            // Short of 1 until the request is really done.
            transfer.request->setProgress(std::min(0.99f, static_cast<float>(received) / expected));
        }
    }

    HttpSettings settings_;
    const CurlLibrary& curl_;
    // Declared after curl_, which its initialiser reads: members are set up in this order.
    CURLM* multi_;
    std::vector<std::unique_ptr<Transfer>> running_;
};

CurlHttpClient::CurlHttpClient(HttpSettings settings) : settings_(settings) {}

CurlHttpClient::~CurlHttpClient() = default;

std::shared_ptr<HttpRequest> CurlHttpClient::get(std::string url) {
    // This first construction loads libcurl, not the client's own constructor; before it, poll()
    // does nothing and activeCount() is 0.
    if (!transfers_) transfers_ = std::make_unique<Transfers>(settings_);
    return transfers_->start(url);
}

void CurlHttpClient::poll() {
    if (transfers_) transfers_->poll();
}

std::size_t CurlHttpClient::activeCount() const {
    return transfers_ ? transfers_->activeCount() : 0;
}

}  // namespace engine
