#pragma once
// HttpClient on libcurl's multi interface: no thread of its own; poll() advances every transfer
// without blocking. Only http and https are spoken, redirects included (at most 5 of them); the
// time-outs and the body-size cap come from HttpSettings. libcurl is loaded at the first request; without
// it every request ends as a NetworkError that says so.
#include "platform/net/HttpClient.h"

#include <memory>

namespace engine {

class CurlHttpClient final : public HttpClient {
  public:
    static constexpr long kMaxRedirects = 5;

    explicit CurlHttpClient(HttpSettings settings = {});
    // Transfers still running are cancelled; their requests end as NetworkError.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url) override;
    void poll() override;
    std::size_t activeCount() const override;

  private:
    class Transfers;
    HttpSettings settings_;
    std::unique_ptr<Transfers> transfers_;  // made, and libcurl loaded, at the first request
};

}  // namespace engine
