#pragma once
// A request as the service sees it, and its answer, apart from the HTTP library that carries them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leaderboard {

struct IncomingRequest {
    std::string_view method;
    std::string_view target;  // as sent: path and query, still escaped
    std::string_view origin;  // the Origin header, empty when absent
    bool declaresBody = false;
    std::string_view client;  // the client's address, as text
};

// What a request was, for its log line (which never shows the target: it holds access codes).
enum class RequestKind { Refused, Probe, Post, Ranking, Preflight, Metrics };

struct Reply {
    int status = 200;
    std::string body;
    std::shared_ptr<const std::string> sharedBody;  // instead of `body`: a text many replies share
    std::vector<std::pair<std::string, std::string>> headers;
    RequestKind kind = RequestKind::Refused;
    std::string failure;  // for the log only: why the store failed; never sent

    std::string_view bodyText() const { return sharedBody ? std::string_view(*sharedBody) : body; }

    // A reply with a short text body.
    static Reply text(int status, std::string body, RequestKind kind = RequestKind::Refused) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.kind = kind;
        return reply;
    }
};

// Takes a request's reply: now, from the thread that read the request, or later, from the store's.
using Respond = std::function<void(Reply)>;

std::string_view nameOf(RequestKind kind);

}  // namespace leaderboard
