#pragma once
// HTTP GET for the game's few requests (leaderboard, connectivity probe). Transfers run inside the
// client and advance when the frame loop calls poll(); their results are read on the main loop.
//
// Every request ends: it finishes, fails, times out, or is cancelled when the client goes away.
#include "platform/base/AsyncOperation.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class Settings;

struct HttpSettings {
    double connectTimeoutSeconds = 5;    // from start until the connection stands
    double totalTimeoutSeconds = 15;     // from start until the last byte
    std::size_t maxBodyBytes = 1 << 20;  // a longer response body fails the request

    // The settings' "http.*" values, these defaults where one is missing; a value outside the limits the
    // game's requests need is refused (logged) for the default.
    static HttpSettings fromSettings(const Settings& settings);
};

struct HttpResult {
    enum class Kind {
        Success,       // a response with status below 400
        NetworkError,  // no usable response: no connection, time-out, body too large, refused scheme
        HttpError,     // a response with status 400 or above; its body is kept
    };
    Kind kind = Kind::NetworkError;
    long status = 0;    // HTTP status code; 0 without a response
    std::string body;   // response body as received
    std::string error;  // what went wrong, for the log; names host and port at most, never the URL's path
};

// One request. The client fills it in; everyone else reads it.
class HttpRequest : public AsyncOperation {
  public:
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : progress_; }
    // The outcome; meaningful once isDone().
    const HttpResult& result() const { return result_; }

    // For client implementations (and test doubles): report progress, then finish exactly once.
    void setProgress(float fraction) { progress_ = fraction; }
    void finish(HttpResult result);

  private:
    bool done_ = false;
    float progress_ = 0.0f;
    HttpResult result_{HttpResult::Kind::NetworkError, 0, {}, "not finished"};
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Starts a GET; the transfer advances in poll().
    virtual std::shared_ptr<HttpRequest> get(std::string url) = 0;
    // Advances every transfer without blocking and finishes the ones that ended.
    virtual void poll() = 0;
    // Requests started and not yet finished.
    virtual std::size_t activeCount() const = 0;
};

}  // namespace engine
