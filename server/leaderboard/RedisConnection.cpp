#include "leaderboard/RedisConnection.h"

#include "leaderboard/StoreError.h"

#include <hiredis/hiredis.h>

namespace leaderboard {

namespace {

timeval asTimeval(std::chrono::milliseconds duration) {
    return {static_cast<time_t>(duration.count() / 1000),
            static_cast<suseconds_t>(duration.count() % 1000 * 1000)};
}

}  // namespace

// Redis error replies name the command and the fault ("WRONGTYPE ...", "ERR syntax error"), never the
// arguments, so they are safe to log.
void RedisConnection::throwIfError(const redisReply& reply) {
    if (reply.type != REDIS_REPLY_ERROR) return;
    const std::string text(reply.str, reply.len);
    if (text.starts_with("READONLY")) readOnly_ = true;
    throw StoreError("redis: " + text);
}

void RedisConnection::FreeReply::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

RedisConnection::RedisConnection(const std::string& host, int port)
    : context_(redisConnectWithTimeout(host.c_str(), port, asTimeval(kTimeout))) {
    if (context_ == nullptr) throw StoreError("redis: out of memory");
    if (context_->err != 0 || redisSetTimeout(context_, asTimeval(kTimeout)) != REDIS_OK) {
        const std::string why = context_->errstr;
        redisFree(context_);
        throw StoreError("redis: cannot connect to " + host + ":" + std::to_string(port) + ": " + why);
    }
}

RedisConnection::~RedisConnection() {
    redisFree(context_);
}

bool RedisConnection::broken() const {
    return context_->err != 0 || readOnly_;
}

RedisConnection::Reply RedisConnection::run(const Command& command) {
    append(command);
    Reply reply = receive();
    throwIfError(*reply);
    return reply;
}

// Every reply is read before any error is thrown, so the connection stays in step with Redis.
std::vector<RedisConnection::Reply> RedisConnection::runAll(const std::vector<Command>& commands) {
    for (const Command& command : commands) append(command);
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) replies.push_back(receive());
    for (const Reply& reply : replies) throwIfError(*reply);
    return replies;
}

RedisConnection::Reply RedisConnection::runScript(std::string_view script, const Command& keys,
                                                  const Command& arguments) {
    auto known = loaded_.find(script.data());
    if (known == loaded_.end()) {
        const Reply sha = run({"SCRIPT", "LOAD", script});
        known = loaded_.emplace(script.data(), std::string(sha->str, sha->len)).first;
    }
    const std::string keyCount = std::to_string(keys.size());
    Command command = {"EVALSHA", known->second, keyCount};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), arguments.begin(), arguments.end());
    append(command);
    Reply reply = receive();
    if (reply->type == REDIS_REPLY_ERROR &&
        std::string_view(reply->str, reply->len).starts_with("NOSCRIPT")) {
        loaded_.erase(known);
        return runScript(script, keys, arguments);
    }
    throwIfError(*reply);
    return reply;
}

void RedisConnection::append(const Command& command) {
    std::vector<const char*> arguments;
    std::vector<std::size_t> lengths;
    for (std::string_view argument : command) {
        arguments.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    if (redisAppendCommandArgv(context_, static_cast<int>(arguments.size()), arguments.data(),
                               lengths.data()) != REDIS_OK) {
        throw StoreError("redis: " + std::string(context_->errstr));
    }
}

RedisConnection::Reply RedisConnection::receive() {
    void* reply = nullptr;
    if (redisGetReply(context_, &reply) != REDIS_OK || reply == nullptr) {
        throw StoreError("redis: " + std::string(context_->errstr));
    }
    return Reply(static_cast<redisReply*>(reply));
}

}  // namespace leaderboard
