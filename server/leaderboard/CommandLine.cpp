/*
 * Turns the program's arguments into one Command, or into a UsageError that says what is wrong.
 * parseCommandLine gathers the words into a map of flags; the take functions then remove the flags
 * a command knows and write them into its options, which start out with the defaults. What is left
 * in the map is unknown to that command, and finish rejects it. So a command's flags must be taken
 * before finish runs, and the store before the serve flags, one of which is checked against the
 * store's kind.
 */
#include "leaderboard/CommandLine.h"

#include "leaderboard/BoardCodes.h"

#include <charconv>
#include <map>
#include <optional>

namespace leaderboard {

namespace {

using Flags = std::map<std::string, std::string, std::less<>>;

// Flags that take no value: given means on.
bool isSwitch(std::string_view flag) {
    return flag == "--require-durable";
}

// "--name value" pairs and switches; false, with the reason, for a word that is not a flag or a flag
// given twice.
bool collectFlags(const std::vector<std::string>& arguments, Flags& flags, std::string& error) {
    // Starts at 1 because the first word is the command.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (!flag.starts_with("--")) {
            error = "unexpected argument '" + flag + "'";
            return false;
        }
        // Stays empty for a switch, whose presence in the map is what counts later.
        std::string value;
        if (!isSwitch(flag)) {
            if (i + 1 >= arguments.size()) {
                error = flag + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like: "--cap --threads" gives --cap the
            // value "--threads", which takeCount then refuses as no number.
            value = arguments[++i];
        }
        // emplace keeps the earlier entry and reports false when the flag is already there, so
        // neither value wins silently.
        if (!flags.emplace(flag, value).second) {
            error = flag + " is given twice";
            return false;
        }
    }
    return true;
}

// Reads a whole number within the bounds, or gives nothing. from_chars accepts no leading space or
// sign for an unsigned type, and the end must match the end of the text, so "+5", "-1" and "12x"
// all fail. A number too large for size_t comes back as an error rather than wrapping round.
std::optional<std::size_t> countIn(std::string_view text, std::size_t lowest, std::size_t highest) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

// Takes one flag out of `flags`; empty when it was not given.
std::optional<std::string> take(Flags& flags, std::string_view name) {
    const auto found = flags.find(name);
    if (found == flags.end()) return std::nullopt;
    std::string value = found->second;
    // Erasing is what marks a flag as known: anything never taken is reported by finish.
    flags.erase(found);
    return value;
}

bool takeStore(Flags& flags, StoreAddress& store, std::string& error) {
    const std::optional<std::string> text = take(flags, "--store");
    if (!text) {
        error = "--store is required";
        return false;
    }
    std::optional<StoreAddress> address = StoreAddress::parse(*text, error);
    if (!address) return false;
    // Assigned only once the address has parsed, so a failure leaves the caller's store as it was.
    store = std::move(*address);
    return true;
}

// An absent flag is a success that leaves value alone, so the default already in the options
// stands. The lower bound is 1 unless the caller passes 0, as the flags do for which 0 has a
// meaning, such as --posts-per-minute. On a bad number value is unchanged and error names the flag
// with its range.
bool takeCount(Flags& flags, std::string_view name, std::size_t highest, std::size_t& value,
               std::string& error, std::size_t lowest = 1) {
    const std::optional<std::string> text = take(flags, name);
    if (!text) return true;
    const std::optional<std::size_t> count = countIn(*text, lowest, highest);
    if (!count) {
        error = std::string(name) + " takes a whole number from " + std::to_string(lowest) + " to " +
                std::to_string(highest);
        return false;
    }
    value = *count;
    return true;
}

bool takeServeFlags(Flags& flags, ServeOptions& options, std::string& error) {
    // The split runs only when the flag was given; otherwise the default host and port stand.
    if (const auto listen = take(flags, "--listen");
        listen && !splitHostPort(*listen, options.host, options.port, 0)) {
        error = "--listen takes HOST:PORT, such as 127.0.0.1:8080";
        return false;
    }
    if (!takeCount(flags, "--cap", kMaxCap, options.cap, error)) return false;
    if (!takeCount(flags, "--threads", kMaxThreads, options.threads, error)) return false;
    if (!takeCount(flags, "--max-connections", kMostConnections, options.maxConnections, error)) return false;
    if (!takeCount(flags, "--max-connections-per-address", kMostConnections, options.maxConnectionsPerAddress,
                   error))
        return false;
    if (!takeCount(flags, "--head-time-ms", kMostHeadTimeMs, options.headTimeMs, error)) return false;
    if (!takeCount(flags, "--posts-per-minute", kMostPostsPerMinute, options.postsPerMinute, error, 0))
        return false;
    if (!takeCount(flags, "--seconds-per-level", kMostSecondsPerLevel, options.secondsPerLevel, error, 0))
        return false;
    options.requireDurable = take(flags, "--require-durable").has_value();
    if (!takeCount(flags, "--ranking-refresh-ms", kMostRankingRefreshMs, options.rankingRefreshMs, error, 0))
        return false;
    // Giving this flag moves metricsPort off its default of -1, and that is how runServe knows
    // that the metrics have an address of their own.
    if (const auto metrics = take(flags, "--metrics-listen");
        metrics && !splitHostPort(*metrics, options.metricsHost, options.metricsPort, 0)) {
        error = "--metrics-listen takes HOST:PORT, such as 127.0.0.1:9100";
        return false;
    }
    if (!takeCount(flags, "--wait-replicas", kMostWaitReplicas, options.store.waitReplicas, error, 0))
        return false;
    // Relies on options.store being filled in already, which parseCommandLine does before calling
    // this function. A count of 0 passes with SQLite too, since that is also the value when the
    // flag is absent.
    if (options.store.waitReplicas > 0 && options.store.kind == StoreAddress::Kind::Sqlite) {
        error = "--wait-replicas is for a Redis store";
        return false;
    }
    if (const auto origin = take(flags, "--cors-origin")) {
        // forOrigin gets error to fill, and its refusal ends the parsing; without the flag the
        // default-constructed policy stays.
        std::optional<CorsPolicy> cors = CorsPolicy::forOrigin(*origin, error);
        if (!cors) return false;
        options.cors = std::move(*cors);
    }
    if (const auto log = take(flags, "--log")) {
        // Other words must be refused here, because the assignment below would take each of them
        // for "failures".
        if (*log != "every" && *log != "failures") {
            error = "--log takes every or failures";
            return false;
        }
        options.logEveryRequest = *log == "every";
    }
    return true;
}

// To be called after the last take for the command. A flag that belongs to another command ends up
// here as well: "list" with "--cap 5" is answered with "unknown flag --cap". When several are
// left, the map's order decides which is named, so it is the first by spelling and not the first
// typed.
Command finish(const Flags& flags, Command command) {
    if (!flags.empty()) return UsageError{"unknown flag " + flags.begin()->first};
    return command;
}

}  // namespace

// Checks the form of the read code before a store is opened. A missing flag and a malformed code
// get the same message, as both are cured by the same thing.
bool takeBoard(Flags& flags, std::string& readCode, std::string& error) {
    const std::optional<std::string> board = take(flags, "--board");
    if (!board || !isReadCodeForm(*board)) {
        error = "--board takes the board's read code (24 lower-case hex digits)";
        return false;
    }
    readCode = *board;
    return true;
}

// Handles remove-name and treats any other command as list, so the caller must pass only these
// two.
Command keeperCommand(const std::string& command, Flags& flags) {
    std::string error;
    if (command == "remove-name") {
        RemoveNameOptions options;
        // The || stops at the first failure, so error holds the first problem found and the later
        // flags are not looked at.
        if (!takeStore(flags, options.store, error) || !takeBoard(flags, options.readCode, error))
            return UsageError{error};
        const std::optional<std::string> name = take(flags, "--name");
        // The length counts bytes, not characters: a name of 100 characters at three bytes each
        // has 300 bytes and is refused.
        if (!name || name->empty() || name->size() > kMostNameBytes)
            return UsageError{"--name takes the name to remove"};
        options.name = *name;
        return finish(flags, options);
    }
    ListOptions options;
    if (!takeStore(flags, options.store, error) || !takeBoard(flags, options.readCode, error) ||
        !takeCount(flags, "--top", kMaxCap, options.top, error))
        return UsageError{error};
    return finish(flags, options);
}

// The command word is judged before the flags are collected, so "foo --bar" is answered as an
// unknown command and not as a flag without a value. Nothing is opened or changed here; the result
// is only a description of what to run.
Command parseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return UsageError{"a command is needed: serve, new-board, list or remove-name"};
    const std::string& command = arguments.front();
    // Recognised as the first word only; after a command, --help is collected like other flags.
    if (command == "--help" || command == "-h" || command == "help") return HelpRequest{};
    if (command != "serve" && command != "new-board" && command != "list" && command != "remove-name")
        return UsageError{"unknown command '" + command + "'"};
    Flags flags;
    std::string error;
    if (!collectFlags(arguments, flags, error)) return UsageError{error};
    if (command == "list" || command == "remove-name") return keeperCommand(command, flags);
    if (command == "new-board") {
        NewBoardOptions options;
        if (!takeStore(flags, options.store, error)) return UsageError{error};
        if (const auto codes = take(flags, "--codes")) {
            if (*codes != "-") return UsageError{"--codes takes - (the codes come on standard input)"};
            options.codesFromInput = true;
        }
        return finish(flags, options);
    }
    // The checks above leave serve as the one command that gets here.
    ServeOptions options;
    if (!takeStore(flags, options.store, error) || !takeServeFlags(flags, options, error))
        return UsageError{error};
    return finish(flags, options);
}

// Most numeric defaults are built in from their constants, so the text follows when one of those
// changes. The default listen address and the 0 for --wait-replicas are plain text and have to be
// kept in step with the options by hand, as does the list of flags with what the take functions
// accept.
std::string usageText() {
    return "usage:\n"
           "  spinshot-leaderboard serve --store STORE [--listen HOST:PORT] [--cap N]\n"
           "                             [--cors-origin ORIGIN] [--threads N] [--log every|failures]\n"
           "                             [--max-connections N] [--max-connections-per-address N]\n"
           "                             [--head-time-ms N] [--posts-per-minute N] [--seconds-per-level N]\n"
           "                             [--require-durable] [--ranking-refresh-ms N] [--wait-replicas N]\n"
           "                             [--metrics-listen HOST:PORT]\n"
           "  spinshot-leaderboard new-board --store STORE [--codes -]\n"
           "  spinshot-leaderboard list --store STORE --board READ_CODE [--top N]\n"
           "  spinshot-leaderboard remove-name --store STORE --board READ_CODE --name NAME\n"
           "\n"
           "STORE is sqlite:PATH, redis://HOST:PORT or redis-sentinel://HOST:PORT,.../MASTER.\n"
           "serve answers the game's leaderboard requests under /lb/ and its probe at /.\n"
           "  --listen       address to listen on (default 127.0.0.1:8080; port 0: any free port)\n"
           "  --cap          most lines of a ranking (default " +
           std::to_string(kDefaultCap) +
           ")\n"
           "  --cors-origin  the one other origin a browser may call from (default none)\n"
           "  --threads      threads that serve the connections, each an event loop (default " +
           std::to_string(kDefaultThreads) +
           ")\n"
           "  --max-connections  connections open at once; more are refused as they come (default " +
           std::to_string(kDefaultMaxConnections) +
           ")\n"
           "  --max-connections-per-address  the same from one client address (default " +
           std::to_string(kDefaultMaxConnectionsPerAddress) +
           ")\n"
           "  --head-time-ms most time a client may take to send a request's line and headers (default " +
           std::to_string(kDefaultHeadTimeMs) +
           ")\n"
           "  --posts-per-minute  posts one client address may make, in bursts of ten seconds' worth\n"
           "                 (default " +
           std::to_string(kDefaultPostsPerMinute) +
           "; 0: no limit); more get 429\n"
           "  --seconds-per-level  a name's level may rise one level per this many seconds since its last\n"
           "                 rise (default " +
           std::to_string(kDefaultSecondsPerLevel) +
           "; 0: any rise); a faster rise gets 422\n"
           "  --require-durable  refuse to start when the store could lose answered posts (Redis\n"
           "                 without appendonly yes and appendfsync everysec or always); else a warning\n"
           "  --ranking-refresh-ms  how old a board's ranking may be when it is read (default " +
           std::to_string(kDefaultRankingRefreshMs) +
           "; 0: read\n"
           "                 from the store every time)\n"
           "  --wait-replicas  answer a post only once this many Redis replicas have it (default 0)\n"
           "  --metrics-listen  serve GET /metrics (Prometheus) on this address only (default: on --listen)\n"
           "  --log          a line for every request (default) or for failures only\n"
           "new-board adds a board and prints its write code, then its read code, one per line;\n"
           "  with --codes - the board takes the two codes read from standard input, in that order.\n"
           "list prints the board's first N lines (default " +
           std::to_string(kDefaultListTop) + ") as name|level; remove-name takes a name off it.\n";
}

}  // namespace leaderboard
