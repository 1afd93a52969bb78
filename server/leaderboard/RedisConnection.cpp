/*
 * Sends commands through hiredis and turns its failures into StoreError. append() only puts a
 * command in the output buffer; receive() sends what is buffered and waits for the next reply.
 * Replies come in the order of the commands, so each append() needs its own receive() before the
 * connection serves anything else. broken() joins hiredis's own error state with readOnly_, which
 * noteReadOnly() sets and nothing clears.
 */
#include "leaderboard/RedisConnection.h"

#include "leaderboard/StoreError.h"

#include <hiredis/hiredis.h>

namespace leaderboard {

namespace {

timeval asTimeval(std::chrono::milliseconds duration) {
    // Whole seconds and the rest in microseconds: 1500 ms gives {1, 500000}.
    return {static_cast<time_t>(duration.count() / 1000),
            static_cast<suseconds_t>(duration.count() % 1000 * 1000)};
}

bool isNoScript(const redisReply& reply) {
    return reply.type == REDIS_REPLY_ERROR && std::string_view(reply.str, reply.len).starts_with("NOSCRIPT");
}

}  // namespace

// Redis error replies name the command and the fault ("WRONGTYPE ...", "ERR syntax error"), never the
// arguments, so they are safe to log.
void RedisConnection::check(const redisReply& reply) {
    if (reply.type != REDIS_REPLY_ERROR) return;
    // Noted before the throw, so whoever catches the error already sees broken() as true.
    noteReadOnly(reply);
    throw StoreError("redis: " + std::string(reply.str, reply.len));
}

void RedisConnection::noteReadOnly(const redisReply& reply) {
    if (reply.type == REDIS_REPLY_ERROR && std::string_view(reply.str, reply.len).starts_with("READONLY")) {
        readOnly_ = true;
    }
}

void RedisConnection::FreeReply::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

RedisConnection::RedisConnection(const std::string& host, int port)
    : context_(redisConnectWithTimeout(host.c_str(), port, asTimeval(kTimeout))) {
    if (context_ == nullptr) throw StoreError("redis: out of memory");
    if (context_->err != 0 || redisSetTimeout(context_, asTimeval(kTimeout)) != REDIS_OK) {
        // Copied first, as the message lives inside the context. The destructor does not run when
        // a constructor throws, so the context must be freed here.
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
    check(*reply);
    return reply;
}

// Every reply is read before any error is thrown, so the connection stays in step with Redis.
std::vector<RedisConnection::Reply> RedisConnection::runAll(const std::vector<Command>& commands) {
    for (const Command& command : commands) append(command);
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < commands.size(); ++i) replies.push_back(receive());
    // The first error in command order is thrown; the commands after it have run all the same.
    for (const Reply& reply : replies) check(*reply);
    return replies;
}

// Keyed by the address of the text, not its content, so one address must stand for one script as
// long as the connection lives. The first use costs a round trip of its own, which is why
// runScript() calls this before it appends anything.
const std::string& RedisConnection::shaOf(std::string_view script) {
    auto known = loaded_.find(script.data());
    if (known == loaded_.end()) {
        const Reply sha = run({"SCRIPT", "LOAD", script});
        known = loaded_.emplace(script.data(), std::string(sha->str, sha->len)).first;
    }
    return known->second;
}

std::vector<RedisConnection::Reply> RedisConnection::runScript(std::string_view script,
                                                               const std::vector<Command>& calls) {
    const std::string sha = shaOf(script);
    for (const Command& call : calls) {
        Command command = {"EVALSHA", sha};
        command.insert(command.end(), call.begin(), call.end());
        append(command);
    }
    std::vector<Reply> replies;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        replies.push_back(receive());
        // Error replies are handed back unthrown here, so a READONLY would otherwise leave
        // broken() false.
        noteReadOnly(*replies.back());
    }
    // Calls that found the script gone are run again, once it is loaded again.
    std::vector<std::size_t> lost;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        if (isNoScript(*replies[i])) lost.push_back(i);
    }
    if (lost.empty()) return replies;
    // Forgetting the SHA1 makes the nested runScript() load the text again.
    loaded_.erase(script.data());
    std::vector<Command> again;
    for (std::size_t i : lost) again.push_back(calls[i]);
    std::vector<Reply> retried = runScript(script, again);
    // Puts each new reply in its call's old place: if calls 1 and 3 were lost, retried[0] goes to
    // 1 and retried[1] to 3.
    for (std::size_t i = 0; i < lost.size(); ++i) replies[lost[i]] = std::move(retried[i]);
    return replies;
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
