#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

namespace engine::web {

namespace {

constexpr unsigned short kHeadersReceived = 2;  // the request's readyState once the answer has begun
constexpr double kBrowserLimitMarginMs = 1000.0;

HttpResult networkError(std::string error) {
    return {HttpResult::Kind::NetworkError, 0, {}, std::move(error)};
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// A URL without a scheme is resolved by the browser against the page's own (http or https) address.
bool hasScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// "host:port" of an http(s) URL, for error texts: never the path, which may hold an access code. A
// URL without a scheme is the page's own server's.
std::string hostOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (!hasScheme(url) || scheme == std::string_view::npos) return "the page's server";
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = rest.rfind('@');
    return std::string(at == std::string_view::npos ? rest : rest.substr(at + 1));
}

HttpResult bodyTooLarge(std::size_t maxBodyBytes) {
    return networkError("the response body is larger than " + std::to_string(maxBodyBytes) + " bytes");
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

double millisecondsOf(double seconds, double fallbackSeconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = fallbackSeconds;
    return std::clamp(std::ceil(seconds * 1000.0), 1.0, 24.0 * 3600.0 * 1000.0);
}

}  // namespace

// One request in the browser. The browser's callbacks only mark it ended; the client reads it in poll().
struct FetchTransfer {
    std::shared_ptr<HttpRequest> request = std::make_shared<HttpRequest>();
    std::string host;
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0.0;
    bool ended = false;      // the browser is done with it (answer, error or its own time-out)
    bool succeeded = false;  // ended with a 2xx status
    bool orphaned = false;   // the client is gone: the transfer frees itself when it ends
};

namespace {

void ended(emscripten_fetch_t* fetch, bool succeeded) {
    auto* transfer = static_cast<FetchTransfer*>(fetch->userData);
    transfer->ended = true;
    transfer->succeeded = succeeded;
    if (!transfer->orphaned) return;
    emscripten_fetch_close(fetch);
    delete transfer;
}

void onSuccess(emscripten_fetch_t* fetch) {
    ended(fetch, true);
}

void onError(emscripten_fetch_t* fetch) {
    ended(fetch, false);
}

}  // namespace

FetchHttpClient::FetchHttpClient(HttpSettings settings) : settings_(settings) {}

FetchHttpClient::~FetchHttpClient() {
    for (FetchTransfer* transfer : transfers_) {
        transfer->request->finish(networkError("cancelled: the HTTP client shut down"));
        if (transfer->ended) {
            emscripten_fetch_close(transfer->fetch);
            delete transfer;
        } else {
            transfer->orphaned = true;
        }
    }
}

std::shared_ptr<HttpRequest> FetchHttpClient::get(std::string url) {
    auto* transfer = new FetchTransfer;
    std::shared_ptr<HttpRequest> request = transfer->request;
    transfer->host = hostOf(url);
    if (hasScheme(url) && !startsWithIgnoringCase(url, "http://") &&
        !startsWithIgnoringCase(url, "https://")) {
        request->finish(networkError("refused: only http and https are spoken"));
        delete transfer;
        return request;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    // REPLACE: straight to the network, not first to emscripten's download cache in IndexedDB.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    // The browser's own limit, a little after the total time-out, ends a request given up early even
    // while no frames run (a hidden tab) to give it up.
    attributes.timeoutMSecs =
        static_cast<unsigned long>(millisecondsOf(settings_.totalTimeoutSeconds, 15) + kBrowserLimitMarginMs);
    attributes.onsuccess = onSuccess;
    attributes.onerror = onError;
    attributes.userData = transfer;
    transfer->startedMs = emscripten_get_now();
    transfer->fetch = emscripten_fetch(&attributes, url.c_str());
    transfers_.push_back(transfer);
    return request;
}

void FetchHttpClient::poll() {
    const auto over = std::remove_if(transfers_.begin(), transfers_.end(), [this](FetchTransfer* transfer) {
        if (!advance(*transfer)) return false;
        emscripten_fetch_close(transfer->fetch);
        delete transfer;
        return true;
    });
    transfers_.erase(over, transfers_.end());
}

bool FetchHttpClient::advance(FetchTransfer& transfer) {
    HttpRequest& request = *transfer.request;
    const emscripten_fetch_t& fetch = *transfer.fetch;
    if (transfer.ended && !request.isDone()) {
        const long status = fetch.status;
        if (fetch.numBytes > settings_.maxBodyBytes) {
            request.finish(bodyTooLarge(settings_.maxBodyBytes));
        } else if (status == 0 || (!transfer.succeeded && status < 400)) {
            request.finish(networkError("no answer from " + transfer.host +
                                        " (no connection, a time-out, or refused by the browser's "
                                        "cross-origin rules)"));
        } else {
            const auto kind = status >= 400 ? HttpResult::Kind::HttpError : HttpResult::Kind::Success;
            std::string error =
                kind == HttpResult::Kind::HttpError ? "HTTP status " + std::to_string(status) : "";
            request.finish({kind, status, std::string(fetch.data, static_cast<std::size_t>(fetch.numBytes)),
                            std::move(error)});
        }
    }
    if (transfer.ended) return true;
    if (request.isDone()) return false;  // given up on a limit; running out

    const double elapsedMs = emscripten_get_now() - transfer.startedMs;
    if (fetch.readyState < kHeadersReceived &&
        elapsedMs > millisecondsOf(settings_.connectTimeoutSeconds, 5)) {
        request.finish(networkError("no connection to " + transfer.host + " within " +
                                    secondsText(settings_.connectTimeoutSeconds)));
    } else if (elapsedMs > millisecondsOf(settings_.totalTimeoutSeconds, 15)) {
        request.finish(networkError("no complete answer from " + transfer.host + " within " +
                                    secondsText(settings_.totalTimeoutSeconds)));
    } else if (fetch.dataOffset > settings_.maxBodyBytes) {
        request.finish(bodyTooLarge(settings_.maxBodyBytes));
    } else if (fetch.totalBytes > 0) {
        // Short of 1 until the request is really done.
        request.setProgress(std::min(0.99f, static_cast<float>(fetch.dataOffset) / fetch.totalBytes));
    }
    return false;
}

std::size_t FetchHttpClient::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        transfers_.begin(), transfers_.end(), [](const FetchTransfer* t) { return !t->request->isDone(); }));
}

}  // namespace engine::web
