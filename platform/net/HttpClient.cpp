#include "platform/net/HttpClient.h"

namespace engine {

void HttpRequest::finish(HttpResult result) {
    if (done_) return;  // the first outcome stands
    result_ = std::move(result);
    done_ = true;
}

}  // namespace engine
