#pragma once
// HttpClient on the browser's own HTTP (emscripten_fetch, an XMLHttpRequest underneath): the browser
// follows redirects and applies its cross-origin rules (the leaderboard service must allow the game's
// origin). The time-outs and the body-size cap of HttpSettings are kept by poll(): no answer's headers
// within the connect time-out (the nearest a page can see of a connection), no end within the total
// one, or a body over the cap fail the request.
//
// A browser request cannot be called back once sent (closing it early would leave the browser writing
// into freed memory), so a request that fails on a limit is answered at once and its transfer is let
// run out in the background (the browser's own time-out, the total one, ends it); it is freed when it
// ends, even after the client is gone. Only http and https are spoken; an address without a scheme
// ("lb/...") is the page's own server's, resolved by the browser against the page.
#include "platform/net/HttpClient.h"

#include <memory>
#include <vector>

namespace engine::web {

struct FetchTransfer;

class FetchHttpClient final : public HttpClient {
  public:
    explicit FetchHttpClient(HttpSettings settings = {});
    // Requests still running end as NetworkError.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url) override;
    void poll() override;
    std::size_t activeCount() const override;

  private:
    // True when the transfer is over and can be freed.
    bool advance(FetchTransfer& transfer);

    HttpSettings settings_;
    std::vector<FetchTransfer*> transfers_;  // running, or failed on a limit and running out
};

}  // namespace engine::web
