/*
 * Keeps boards, rankings and times of rise in Redis. A post first turns its write code into a read
 * code, from memory or with a GET, and then goes to the script pipeline, which answers through the
 * callback. The other operations run on the caller's thread inside withConnection(), which lends a
 * connection and decides whether a failure is worth a second try. Both paths open connections
 * through connect(). Levels are negated on the way in and turned back by levelOfScore() on the way
 * out, so the two must change together.
 */
#include "leaderboard/RedisScoreStore.h"

#include "leaderboard/StoreError.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace leaderboard {

namespace {

constexpr std::string_view kPrefix = "spinshot:lb:";
constexpr int kLowestMajor = 6, kLowestMinor = 2;  // first Redis with ZADD LT and GT

// Without a hash tag, unlike the three keys below: only the write code is known when this key is
// read, so it cannot share the board's slot.
std::string writeKey(std::string_view writeCode) {
    return std::string(kPrefix) + "write:" + std::string(writeCode);
}

std::string boardKey(std::string_view readCode) {
    return std::string(kPrefix) + "board:{" + std::string(readCode) + "}";
}

std::string rankingKey(std::string_view readCode) {
    return std::string(kPrefix) + "ranking:{" + std::string(readCode) + "}";
}

// Tagged like the ranking key, since the post script changes both in one call and a cluster
// demands that a script's keys share a slot.
std::string raisedKey(std::string_view readCode) {
    return std::string(kPrefix) + "raised:{" + std::string(readCode) + "}";
}

// KEYS: the ranking, the times of rise. ARGV, for each post in turn: name, minus the level, now (ms),
// ms per level (0: any). Returns for each post 1 raised or added, 0 already as high, 2 a rise faster
// than the rule allows.
constexpr std::string_view kPostScript = R"lua(
local function post(name, score, now, perLevel)
  local held = redis.call('ZSCORE', KEYS[1], name)
  if held then
    local rise = tonumber(held) - tonumber(score)
    if rise <= 0 then return 0 end
    if tonumber(perLevel) > 0 then
      local at = tonumber(redis.call('HGET', KEYS[2], name) or '0')
      local elapsed = tonumber(now) - at
      if elapsed < 0 or rise > math.floor(elapsed / tonumber(perLevel)) then return 2 end
    end
  end
  redis.call('ZADD', KEYS[1], score, name)
  redis.call('HSET', KEYS[2], name, now)
  return 1
end
local outcomes = {}
for i = 1, #ARGV, 4 do
  outcomes[#outcomes + 1] = post(ARGV[i], ARGV[i + 1], ARGV[i + 2], ARGV[i + 3])
end
return outcomes
)lua";

// A view into the reply, good only while the reply lives; copy it to keep it.
std::string_view textOf(const redisReply& reply) {
    return {reply.str, reply.len};
}

// Scores are minus a level: whole numbers from -2147483647 to 0, which a double holds exactly.
std::int32_t levelOfScore(std::string_view score) {
    double value = 0;
    const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), value);
    // The whole text must be a number, whole and within a level's range: "-42" gives 42, while
    // "7", "-1.5", "-inf" and "-2147483648" are refused. The range test has to come before the
    // cast, which is undefined for a double that does not fit.
    if (error != std::errc() || end != score.data() + score.size() || value != std::floor(value) ||
        -value < 0 || -value > std::numeric_limits<std::int32_t>::max()) {
        throw StoreError("redis: a ranking holds a score that is not a level");
    }
    return static_cast<std::int32_t>(-value);
}

// WITHSCORES gives a flat list of name, score, name, score, so three entries come as six elements
// and an odd count cannot be a ranking. A ranking without names gives an empty vector.
std::vector<ScoreEntry> entriesOf(const redisReply& range) {
    if (range.type != REDIS_REPLY_ARRAY || range.elements % 2 != 0) {
        throw StoreError("redis: unexpected reply to ZRANGE");
    }
    std::vector<ScoreEntry> entries;
    entries.reserve(range.elements / 2);
    for (std::size_t i = 0; i < range.elements; i += 2) {
        entries.push_back(
            {std::string(textOf(*range.element[i])), levelOfScore(textOf(*range.element[i + 1]))});
    }
    return entries;
}

}  // namespace

// Runs `work` on a borrowed connection. A connection that broke on the way is dropped and the work
// tried once more on a new one: after Redis restarts every idle connection in the pool is dead, and
// the retry keeps that from failing one request per connection. Retrying is safe, as every operation
// here is idempotent (ZADD LT keeps a maximum; SET NX of a board already made reports it taken).
template <class Work>
auto RedisScoreStore::withConnection(Work work) {
    constexpr int kAttempts = 2;
    for (int attempt = 1;; ++attempt) {
        // Outside the try, so a StoreError from borrowing goes to the caller at once, without a
        // second attempt.
        Lease connection = connections_.borrow();
        try {
            return work(*connection);
        } catch (const StoreError&) {
            // An error reply on a working connection is thrown on: the same command would most
            // likely meet the same answer again.
            if (!connection->broken()) throw;
            connection.discard();
            if (attempt == kAttempts) throw;
        }
    }
}

RedisScoreStore::RedisScoreStore(std::string host, int port)
    : RedisScoreStore(RedisPrimary::at({std::move(host), port}), 0) {}

// connect() reads primary_, so primary_ must be declared before the pool and the pipeline that
// call it. posts_ comes last and is therefore destroyed first, which joins its threads while the
// members they use still exist. The version check at the end makes an unreachable or too old
// server fail here rather than at the first request.
RedisScoreStore::RedisScoreStore(RedisPrimary primary, std::size_t waitReplicas)
    : primary_(std::move(primary)),
      connections_([this] { return connect(); }),
      posts_(
          kPostScript, [this] { return connect(); }, waitReplicas) {
    withConnection([this](RedisConnection& connection) {
        checkVersion(connection);
        return 0;
    });
}

// Called by request threads and by the pipeline's threads, perhaps at the same time; it only reads
// primary_.
std::unique_ptr<RedisConnection> RedisScoreStore::connect() {
    const HostPort address = primary_.find();
    return std::make_unique<RedisConnection>(address.host, address.port);
}

void RedisScoreStore::checkVersion(RedisConnection& connection) {
    const RedisConnection::Reply info = connection.run({"INFO", "server"});
    const std::string_view text = textOf(*info);
    const std::size_t at = text.find("redis_version:");
    // Both stay 0 when the version is not found, so a server that does not tell its version is
    // refused.
    int major = 0, minor = 0;
    if (at != std::string_view::npos) {
        const char* p = text.data() + at + std::string_view("redis_version:").size();
        const char* end = text.data() + text.size();
        // Parsing stops at the first character that is no digit: for "6.0.16" major is 6 and p is
        // at the dot, so minor becomes 0 and the server is refused. "7.0.5" passes, as minor
        // counts only when major is exactly 6.
        p = std::from_chars(p, end, major).ptr;
        if (p < end && *p == '.') std::from_chars(p + 1, end, minor);
    }
    if (major < kLowestMajor || (major == kLowestMajor && minor < kLowestMinor)) {
        throw StoreError("redis: the primary " + primary_.text() + " is older than 6.2");
    }
}

std::optional<std::string> RedisScoreStore::durabilityRisk() {
    return withConnection([](RedisConnection& connection) -> std::optional<std::string> {
        const RedisConnection::Reply info = connection.run({"INFO", "persistence"});
        if (textOf(*info).find("aof_enabled:1") == std::string_view::npos) {
            return "redis keeps snapshots only (appendonly no): posts answered since the last snapshot are "
                   "lost "
                   "when Redis stops; set appendonly yes and appendfsync everysec or always";
        }
        // Declared outside the try because `policy` below is a view into it.
        RedisConnection::Reply sync;
        try {
            sync = connection.run({"CONFIG", "GET", "appendfsync"});
        } catch (const StoreError&) {
            // A refused CONFIG becomes a warning, so a server that forbids the command still gets
            // an answer here and not an error.
            return "redis does not tell its appendfsync setting (CONFIG is not allowed)";
        }
        // CONFIG GET answers with the setting's name and then its value, hence two elements and
        // the value at index 1.
        const bool told = sync->type == REDIS_REPLY_ARRAY && sync->elements == 2;
        const std::string_view policy = told ? textOf(*sync->element[1]) : std::string_view();
        if (policy == "always" || policy == "everysec") return std::nullopt;
        return "redis leaves syncing its append-only file to the kernel (appendfsync " + std::string(policy) +
               "): a power cut may lose half a minute of answered posts; set appendfsync everysec or always";
    });
}

// Returns false when either code is already taken. NX makes each SET a claim that one caller alone
// can win, even with several processes on one Redis.
bool RedisScoreStore::addBoard(const BoardCodes& codes) {
    return withConnection([&codes](RedisConnection& connection) {
        const std::string board = boardKey(codes.readCode);
        if (connection.run({"SET", board, "1", "NX"})->type == REDIS_REPLY_NIL) return false;
        // The board exists before its write code does, so no post can find a code without its board.
        if (connection.run({"SET", writeKey(codes.writeCode), codes.readCode, "NX"})->type ==
            REDIS_REPLY_NIL) {
            // The board key was claimed by this very call, so deleting it cannot take away a board
            // that somebody else made.
            connection.run({"DEL", board});
            return false;
        }
        return true;
    });
}

std::optional<std::string> RedisScoreStore::readCodeOf(std::string_view writeCode) {
    // A remembered code needs no round trip. A code that is not found is not remembered, so a
    // board made later under it is found.
    if (std::optional<std::string> known = boards_.find(writeCode)) return known;
    return withConnection([&](RedisConnection& connection) -> std::optional<std::string> {
        const RedisConnection::Reply readCode = connection.run({"GET", writeKey(writeCode)});
        if (readCode->type != REDIS_REPLY_STRING) return std::nullopt;
        boards_.remember(writeCode, std::string(textOf(*readCode)));
        return std::string(textOf(*readCode));
    });
}

// `done` runs on the calling thread when the board's lookup fails or finds nothing, and otherwise
// on a pipeline thread after this method has returned, so it must not refer to the caller's
// locals.
void RedisScoreStore::post(std::string_view writeCode, std::string_view name, std::int32_t level,
                           const RaiseRule& rule, PostDone done) {
    std::optional<std::string> readCode;
    try {
        readCode = readCodeOf(writeCode);
    } catch (const StoreError& error) {
        return done(error);
    }
    if (!readCode) return done(PostOutcome::UnknownBoard);
    // Keys and arguments must keep the order the script reads: the ranking before the times of
    // rise, then four arguments for each post. The level is widened before it is negated, as minus
    // the lowest 32-bit value would overflow; level 42 is sent as "-42".
    posts_.run({rankingKey(*readCode), raisedKey(*readCode)},
               {std::string(name), std::to_string(-std::int64_t{level}), std::to_string(rule.nowMs),
                std::to_string(rule.msPerLevel)},
               [done = std::move(done)](RedisScriptPipeline::Result result) {
                   if (const StoreError* error = std::get_if<StoreError>(&result)) return done(*error);
                   // The script's 0 and 1 both count as Kept: a post no higher than the held level
                   // changes nothing and is no error. With 1000 ms per level, going from 10 to 13
                   // is a rise of 3, kept after 3500 ms and answered 2 after 2999 ms.
                   done(std::get<long long>(result) == 2 ? PostOutcome::Implausible : PostOutcome::Kept);
               });
}

ScoreStore::RemoveOutcome RedisScoreStore::removeName(std::string_view readCode, std::string_view name) {
    return withConnection([&](RedisConnection& connection) {
        // All three commands run before the board's existence is looked at. The script applies the
        // rule only to names in the ranking, so a removed name may enter again at any level.
        const auto replies = connection.runAll({{"EXISTS", boardKey(readCode)},
                                                {"ZREM", rankingKey(readCode), name},
                                                {"HDEL", raisedKey(readCode), name}});
        if (replies[0]->integer != 1) return RemoveOutcome::UnknownBoard;
        return replies[1]->integer == 1 ? RemoveOutcome::Removed : RemoveOutcome::NoSuchName;
    });
}

std::optional<std::vector<ScoreEntry>> RedisScoreStore::ranking(std::string_view readCode,
                                                                std::size_t count) {
    return withConnection([&](RedisConnection& connection) -> std::optional<std::vector<ScoreEntry>> {
        // ZRANGE includes its end index, so a count of 1000 asks for 0 to 999.
        const std::string last = std::to_string(count - 1);
        const auto replies = connection.runAll(
            {{"EXISTS", boardKey(readCode)}, {"ZRANGE", rankingKey(readCode), "0", last, "WITHSCORES"}});
        // Redis answers a missing ranking with an empty list, so only the board key tells an
        // unknown board from one without names.
        if (replies[0]->type != REDIS_REPLY_INTEGER || replies[0]->integer != 1) return std::nullopt;
        return entriesOf(*replies[1]);
    });
}

}  // namespace leaderboard
