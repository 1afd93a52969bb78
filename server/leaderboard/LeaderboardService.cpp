/*
 * Turns each request into one reply. handle() sends it through route(), which ends either in a
 * finished Reply or, for a post that passed the checks, in a Posting for the store. A finished
 * reply goes out at once, while a Posting is answered from the store's callback; both get their
 * common headers from withHeaders(). Rankings are read through a cache that calls the store to
 * build a text. The rate limit and that cache are the state that requests change here.
 */
#include "leaderboard/LeaderboardService.h"

#include "leaderboard/LevelText.h"
#include "leaderboard/PathSegment.h"
#include "leaderboard/PlayerName.h"
#include "leaderboard/RankingText.h"
#include "leaderboard/StoreError.h"

namespace leaderboard {

namespace {

constexpr std::string_view kBasePath = "/lb/";

Reply notFound(RequestKind kind = RequestKind::Refused) {
    return Reply::text(404, "no such board or path\n", kind);
}

Reply unavailable(RequestKind kind, const StoreError& error) {
    Reply reply = Reply::text(503, "the leaderboard is unavailable, try again later\n", kind);
    reply.failure = error.what();
    return reply;
}

// The path's segments after the base path, split at "/", empty ones kept.
std::vector<std::string_view> segmentsOf(std::string_view path) {
    // An empty segment counts, so "abc/pipe/" splits into three and matches no board path. The
    // views point into the caller's text.
    std::vector<std::string_view> segments;
    while (true) {
        const std::size_t slash = path.find('/');
        segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return segments;
        path.remove_prefix(slash + 1);
    }
}

Reply replyToPost(const ScoreStore::PostResult& result) {
    if (const StoreError* error = std::get_if<StoreError>(&result))
        return unavailable(RequestKind::Post, *error);
    switch (std::get<ScoreStore::PostOutcome>(result)) {
        case ScoreStore::PostOutcome::UnknownBoard:
            return notFound(RequestKind::Post);
        case ScoreStore::PostOutcome::Implausible: {
            Reply reply = Reply::text(422, "the level rises faster than play allows\n", RequestKind::Post);
            reply.failure = "implausible rise refused";
            return reply;
        }
        case ScoreStore::PostOutcome::Kept:
            break;
    }
    return Reply::text(200, "OK\n", RequestKind::Post);
}

}  // namespace

// The rate limit and the cache read settings_, not the parameter, which has been moved from by
// then; settings_ must therefore stay declared before them.
LeaderboardService::LeaderboardService(ScoreStore& store, Settings settings)
    : store_(store),
      settings_(std::move(settings)),
      postRate_(settings_.postsPerMinute),
      rankings_(settings_.rankingRefresh) {}

void LeaderboardService::handle(const IncomingRequest& request, Respond respond) const {
    Routed routed = route(request);
    if (Reply* reply = std::get_if<Reply>(&routed))
        return respond(withHeaders(std::move(*reply), request.origin));
    Posting& posting = std::get<Posting>(routed);
    // The callback may run after handle() has returned, so it owns a copy of the origin and the
    // respond function. It also uses this service, which must outlive its pending posts.
    store_.post(posting.writeCode, posting.name, posting.level, posting.rule,
                [this, origin = std::string(request.origin), respond = std::move(respond)](
                    ScoreStore::PostResult result) { respond(withHeaders(replyToPost(result), origin)); });
}

Reply LeaderboardService::withHeaders(Reply reply, std::string_view origin) const {
    reply.headers.emplace_back("Cache-Control", "no-store");
    settings_.cors.addHeaders(origin, reply.headers);
    return reply;
}

LeaderboardService::Routed LeaderboardService::route(const IncomingRequest& request) const {
    if (request.target.size() > kMaxTargetBytes) return Reply::text(414, "request target too long\n");
    if (request.declaresBody) return Reply::text(413, "requests carry no body\n");
    if (request.method == "OPTIONS") {
        Reply reply = Reply::text(204, "", RequestKind::Preflight);
        reply.headers.emplace_back("Allow", "GET, OPTIONS");
        settings_.cors.addPreflightHeaders(request.origin, reply.headers);
        return reply;
    }
    if (request.method != "GET") {
        Reply reply = Reply::text(405, "only GET is served\n");
        reply.headers.emplace_back("Allow", "GET, OPTIONS");
        return reply;
    }
    // Without a "?" find() gives npos, and substr() then takes the whole target.
    const std::string_view path = request.target.substr(0, request.target.find('?'));
    if (path == "/") return Reply::text(200, "OK\n", RequestKind::Probe);
    if (path.starts_with(kBasePath)) return routeBoard(path.substr(kBasePath.size()), request.client);
    return notFound();
}

LeaderboardService::Routed LeaderboardService::routeBoard(std::string_view rest,
                                                          std::string_view client) const {
    const std::vector<std::string_view> segments = segmentsOf(rest);
    // The count is tested before any index is used, and it must match exactly, so extra segments
    // end in the 404.
    if (segments.size() == 2 && segments[1] == "pipe" && isReadCodeForm(segments[0])) {
        return ranking(segments[0]);
    }
    if (segments.size() == 4 && segments[1] == "add-pipe" && isWriteCodeForm(segments[0])) {
        return post(segments[0], segments[2], segments[3], client);
    }
    return notFound();
}

LeaderboardService::Routed LeaderboardService::post(std::string_view writeCode, std::string_view nameSegment,
                                                    std::string_view levelSegment,
                                                    std::string_view client) const {
    // One reading of the clock serves both the rate limit and the raise rule.
    const auto now = settings_.clock();
    std::chrono::seconds retryAfter{0};
    // The post is taken from the rate before the name and level are looked at, so one refused for
    // either still counts against its address.
    if (!postRate_.take(client, now, retryAfter)) {
        Reply reply = Reply::text(429, "too many posts, try again later\n", RequestKind::Post);
        reply.headers.emplace_back("Retry-After", std::to_string(retryAfter.count()));
        return reply;
    }
    std::optional<std::string> name = decodePathSegment(nameSegment);
    if (!name || !isAcceptedName(*name)) return Reply::text(400, "name refused\n", RequestKind::Post);
    const std::optional<std::int32_t> level = parseLevel(levelSegment);
    if (!level) return Reply::text(400, "level refused\n", RequestKind::Post);
    // Both values are in milliseconds: the time since the clock's epoch, and the least time per
    // level, so that a setting of 3 seconds becomes 3000.
    const RaiseRule rule{
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count(),
        static_cast<std::int64_t>(settings_.secondsPerLevel) * 1000};
    // The write code is still a view into the request's target, so a Posting must be used while
    // the request lives, as handle() does. The name was decoded into a string of its own.
    return Posting{writeCode, std::move(*name), *level, rule};
}

Reply LeaderboardService::ranking(std::string_view readCode) const {
    // An unknown board gives nullopt rather than an empty text, which keeps it apart from a board
    // without entries.
    const auto build = [&]() -> std::optional<std::string> {
        const std::optional<std::vector<ScoreEntry>> entries = store_.ranking(readCode, settings_.cap);
        if (!entries) return std::nullopt;
        return rankingText(*entries);
    };
    RankingCache::Text ranking;
    try {
        // A StoreError thrown by the builder and passed on by the cache is caught here, which
        // keeps it from leaving handle().
        ranking = rankings_.get(readCode, RankingCache::Clock::now(), build);
    } catch (const StoreError& error) {
        return unavailable(RequestKind::Ranking, error);
    }
    if (!ranking) return notFound(RequestKind::Ranking);
    Reply reply = Reply::text(200, "", RequestKind::Ranking);
    // The reply was made with an empty body; the ranking text travels in sharedBody instead.
    reply.sharedBody = std::move(ranking);
    return reply;
}

}  // namespace leaderboard
