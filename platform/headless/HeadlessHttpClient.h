#pragma once
// HTTP without a network: every request ends at once as a network error, the address never contacted.
// The engine's default, so that a test or tool that hands in no client never reaches out by accident.
#include "platform/net/HttpClient.h"

#include <memory>

namespace engine {

class HeadlessHttpClient final : public HttpClient {
  public:
    std::shared_ptr<HttpRequest> get(std::string url) override;
    void poll() override {}
    std::size_t activeCount() const override { return 0; }
};

}  // namespace engine
