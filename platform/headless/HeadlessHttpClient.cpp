/*
 * Hands back a request that is already finished as a NetworkError, so no poll() is needed to end
 * it.
 */
#include "platform/headless/HeadlessHttpClient.h"

namespace engine {

std::shared_ptr<HttpRequest> HeadlessHttpClient::get(std::string /*url*/) {
    auto request = std::make_shared<HttpRequest>();
    request->finish({HttpResult::Kind::NetworkError, 0, {}, "no network: this engine was made without HTTP"});
    return request;
}

}  // namespace engine
