#pragma once
// An HTTP client for tests that answers every request by a rule of the test's own, one frame after
// the request (as a transfer that finishes on the next poll), and records every URL asked for.
#include "platform/net/HttpClient.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {

class ScriptedHttp final : public engine::HttpClient {
  public:
    using Rule = std::function<engine::HttpResult(const std::string& url)>;

    // The client belongs to the engine; the test keeps `urls` and `rule` through this handle.
    struct Script {
        Rule rule = [](const std::string&) {
            return engine::HttpResult{engine::HttpResult::Kind::Success, 200, {}, {}};
        };
        std::vector<std::string> urls;
    };

    explicit ScriptedHttp(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    std::shared_ptr<engine::HttpRequest> get(std::string url) override {
        script_->urls.push_back(url);
        auto request = std::make_shared<engine::HttpRequest>();
        pending_.push_back({request, std::move(url)});
        return request;
    }
    void poll() override {
        std::vector<Pending> due;
        due.swap(pending_);
        for (Pending& request : due) request.request->finish(script_->rule(request.url));
    }
    std::size_t activeCount() const override { return pending_.size(); }

    static engine::HttpResult ok(std::string body) {
        return {engine::HttpResult::Kind::Success, 200, std::move(body), {}};
    }
    static engine::HttpResult down() {
        return {engine::HttpResult::Kind::NetworkError, 0, {}, "could not connect to 127.0.0.1 port 9"};
    }

  private:
    struct Pending {
        std::shared_ptr<engine::HttpRequest> request;
        std::string url;
    };
    std::shared_ptr<Script> script_;
    std::vector<Pending> pending_;
};

}  // namespace fixtures
