/*
 * Finds the primary's address, either fixed or asked of the Sentinels, and describes it for
 * messages. An empty master_ marks the fixed kind, so throughSentinels() needs a master name that
 * is not empty. find() keeps no answer and changes no member.
 */
#include "leaderboard/RedisPrimary.h"

#include "leaderboard/RedisConnection.h"
#include "leaderboard/StoreError.h"

#include <hiredis/hiredis.h>

#include <charconv>

namespace leaderboard {

RedisPrimary RedisPrimary::at(HostPort address) {
    RedisPrimary primary;
    primary.addresses_.push_back(std::move(address));
    return primary;
}

RedisPrimary RedisPrimary::throughSentinels(std::vector<HostPort> sentinels, std::string master) {
    RedisPrimary primary;
    primary.addresses_ = std::move(sentinels);
    primary.master_ = std::move(master);
    return primary;
}

HostPort RedisPrimary::find() const {
    if (master_.empty()) return addresses_.front();
    // Holds the trouble of the Sentinel asked last, the only one the final error names.
    std::string why;
    for (const HostPort& sentinel : addresses_) {
        try {
            RedisConnection connection(sentinel.host, sentinel.port);
            const RedisConnection::Reply reply =
                connection.run({"SENTINEL", "get-master-addr-by-name", master_});
            // Sentinel answers nil for a master it does not watch and a pair of host and port for
            // one it does; the next Sentinel may still know the name.
            if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) {
                why = "sentinel " + sentinel.text() + " does not know '" + master_ + "'";
                continue;
            }
            HostPort primary{std::string(reply->element[0]->str, reply->element[0]->len), 0};
            const std::string_view port(reply->element[1]->str, reply->element[1]->len);
            std::from_chars(port.data(), port.data() + port.size(), primary.port);
            return primary;
        } catch (const StoreError& error) {
            // One Sentinel that is down or answers with an error does not end the search.
            why = error.what();
        }
    }
    throw StoreError("redis: no sentinel tells where '" + master_ + "' is (" + why + ")");
}

std::string RedisPrimary::text() const {
    if (master_.empty()) return addresses_.front().text();
    std::string text = "'" + master_ + "' through sentinels";
    for (const HostPort& sentinel : addresses_) text += " " + sentinel.text();
    return text;
}

}  // namespace leaderboard
