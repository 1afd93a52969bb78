// The command line, the store address and the CORS origin, as the program reads them.
#include "leaderboard/CommandLine.h"

#include <gtest/gtest.h>

namespace leaderboard {
namespace {

// Unwraps a parsed command of the expected type. Otherwise it records a failure, with the parser's
// own message if there was a usage error, and returns a default-made value, so the test runs on
// and its later checks may fail too; read the first failure first.
template <class Expected>
Expected as(const Command& command) {
    const Expected* value = std::get_if<Expected>(&command);
    if (value != nullptr) return *value;
    const auto* error = std::get_if<UsageError>(&command);
    ADD_FAILURE() << "not the command expected" << (error ? ": " + error->message : std::string());
    return {};
}

TEST(LeaderboardCommandLine, ServeDefaultsToLoopbackAndTheDefaultCap) {
    // Only the store is given, as serve is refused without it; most of the checks below pin
    // defaults.
    const ServeOptions options = as<ServeOptions>(parseCommandLine({"serve", "--store", "sqlite:boards.db"}));
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_EQ(options.port, 8080);
    EXPECT_EQ(options.cap, kDefaultCap);
    EXPECT_EQ(options.store.kind, StoreAddress::Kind::Sqlite);
    EXPECT_EQ(options.store.path, "boards.db");
    // With no --cors-origin, not even a page on localhost is allowed.
    EXPECT_FALSE(options.cors.allows("http://localhost"));
    EXPECT_TRUE(options.logEveryRequest);
    EXPECT_FALSE(options.requireDurable);
    EXPECT_EQ(options.rankingRefreshMs, kDefaultRankingRefreshMs);
}

TEST(LeaderboardCommandLine, ServeTakesEveryFlag) {
    // The host, port, log and durability values differ from the defaults checked above, so a flag
    // that was parsed but not stored would show. --require-durable stands alone: the next argument
    // is another flag and not its value.
    const std::vector<std::string> arguments = {"serve",
                                                "--listen",
                                                "0.0.0.0:9000",
                                                "--store",
                                                "redis://10.0.0.5:6380",
                                                "--cap",
                                                "20",
                                                "--cors-origin",
                                                "https://Play.Example.com",
                                                "--threads",
                                                "8",
                                                "--log",
                                                "failures",
                                                "--max-connections",
                                                "500",
                                                "--max-connections-per-address",
                                                "7",
                                                "--head-time-ms",
                                                "1500",
                                                "--posts-per-minute",
                                                "0",
                                                "--seconds-per-level",
                                                "30",
                                                "--require-durable",
                                                "--ranking-refresh-ms",
                                                "0"};
    const ServeOptions options = as<ServeOptions>(parseCommandLine(arguments));
    EXPECT_EQ(options.host, "0.0.0.0");
    EXPECT_EQ(options.port, 9000);
    EXPECT_EQ(options.store.kind, StoreAddress::Kind::Redis);
    EXPECT_EQ(options.store.host, "10.0.0.5");
    EXPECT_EQ(options.store.port, 6380);
    EXPECT_EQ(options.cap, 20u);
    // The origin was given as Play.Example.com. Browsers send the host in lower case, so the match
    // must not depend on the case used on the command line.
    EXPECT_TRUE(options.cors.allows("https://play.example.com"));
    EXPECT_FALSE(options.cors.allows("https://other.example.com"));
    EXPECT_EQ(options.threads, 8u);
    EXPECT_FALSE(options.logEveryRequest);
    EXPECT_EQ(options.maxConnections, 500u);
    EXPECT_EQ(options.maxConnectionsPerAddress, 7u);
    EXPECT_EQ(options.headTimeMs, 1500u);
    // 0 is a legal value here and for --ranking-refresh-ms, while --cap, --threads and
    // --max-connections refuse it.
    EXPECT_EQ(options.postsPerMinute, 0u);
    EXPECT_EQ(options.secondsPerLevel, 30u);
    EXPECT_TRUE(options.requireDurable);
    EXPECT_EQ(options.rankingRefreshMs, 0u);
}

TEST(LeaderboardCommandLine, NewBoardTakesOnlyTheStore) {
    const NewBoardOptions options =
        as<NewBoardOptions>(parseCommandLine({"new-board", "--store", "redis://h:1"}));
    EXPECT_EQ(options.store.host, "h");
    // The same line with --cap added must fail: a flag that belongs to serve is refused by
    // new-board and not silently ignored.
    EXPECT_TRUE(std::holds_alternative<UsageError>(
        parseCommandLine({"new-board", "--store", "redis://h:1", "--cap", "5"})));
}

// Each row goes wrong in one place and is otherwise usable, so a row that starts to parse points
// to the check that was lost. A new flag or limit needs its row here.
TEST(LeaderboardCommandLine, RefusesWhatItCannotUse) {
    // The Redis ports lie on both sides of 1 to 65535 (0 and 70000), and --cap is tried at 0 and
    // 100001. "20x" shows that a number must use up its whole argument. A flag given twice is
    // refused and does not replace the first, even one without a value such as --require-durable.
    // An origin is a scheme and host without a path, so the trailing slash is refused; a line
    // break in it could end the reply header that carries it and start another.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"play"},
        {"serve"},
        {"serve", "--store"},
        {"serve", "--store", "sqlite:"},
        {"serve", "--store", "postgres://h:5432"},
        {"serve", "--store", "redis://h"},
        {"serve", "--store", "redis://h:0"},
        {"serve", "--store", "redis://h:70000"},
        {"serve", "--store", "sqlite:a", "--store", "sqlite:b"},
        {"serve", "--store", "sqlite:a", "--cap", "0"},
        {"serve", "--store", "sqlite:a", "--cap", "-5"},
        {"serve", "--store", "sqlite:a", "--cap", "100001"},
        {"serve", "--store", "sqlite:a", "--cap", "20x"},
        {"serve", "--store", "sqlite:a", "--threads", "0"},
        {"serve", "--store", "sqlite:a", "--max-connections", "0"},
        {"serve", "--store", "sqlite:a", "--max-connections-per-address", "many"},
        {"serve", "--store", "sqlite:a", "--head-time-ms", "0"},
        {"serve", "--store", "sqlite:a", "--seconds-per-level", "-1"},
        {"serve", "--store", "sqlite:a", "--require-durable", "--require-durable"},
        {"serve", "--store", "sqlite:a", "--ranking-refresh-ms", "60001"},
        {"list", "--store", "sqlite:a"},
        {"list", "--store", "sqlite:a", "--board", "0123456789abcdef01234567", "--top", "0"},
        {"remove-name", "--store", "sqlite:a", "--board", "0123456789abcdef01234567"},
        {"remove-name", "--store", "sqlite:a", "--board", "0123456789abcdef01234567", "--name", ""},
        {"serve", "--store", "sqlite:a", "--listen", "8080"},
        {"serve", "--store", "sqlite:a", "--listen", "127.0.0.1:port"},
        {"serve", "--store", "sqlite:a", "--cors-origin", "*"},
        {"serve", "--store", "sqlite:a", "--cors-origin", "https://play.example.com/"},
        {"serve", "--store", "sqlite:a", "--cors-origin", "ftp://play.example.com"},
        {"serve", "--store", "sqlite:a", "--cors-origin", "https://play.example.com\r\nX-Evil: 1"},
        {"serve", "--store", "sqlite:a", "--log", "some"},
        {"serve", "--store", "sqlite:a", "--verbose", "yes"},
        {"serve", "--store", "sqlite:a", "stray"},
    };
    for (const auto& arguments : refused) {
        // Joins the arguments into one text, so that a failure names the row it came from; the row
        // without arguments leaves an empty trace.
        std::string shown;
        for (const std::string& argument : arguments) shown += argument + " ";
        SCOPED_TRACE(shown);
        // Only the kind of result is checked, so the wording of the messages may change freely.
        EXPECT_TRUE(std::holds_alternative<UsageError>(parseCommandLine(arguments)));
    }
}

TEST(LeaderboardCommandLine, KeeperCommandsNameABoardByItsReadCode) {
    const ListOptions list = as<ListOptions>(parseCommandLine(
        {"list", "--store", "sqlite:a", "--board", "0123456789abcdef01234567", "--top", "5"}));
    EXPECT_EQ(list.readCode, "0123456789abcdef01234567");
    EXPECT_EQ(list.top, 5u);
    // Leaving --top out is the way to get the default; an explicit 0 is refused above.
    EXPECT_EQ(as<ListOptions>(
                  parseCommandLine({"list", "--store", "sqlite:a", "--board", "0123456789abcdef01234567"}))
                  .top,
              kDefaultListTop);
    // The name holds a space and a dot and comes as one argument, which must be kept as it is.
    const RemoveNameOptions remove =
        as<RemoveNameOptions>(parseCommandLine({"remove-name", "--store", "redis://h:1", "--board",
                                                "0123456789abcdef01234567", "--name", "Bob Z."}));
    EXPECT_EQ(remove.name, "Bob Z.");
    EXPECT_EQ(remove.store.kind, StoreAddress::Kind::Redis);
}

TEST(LeaderboardCommandLine, HelpNamesBothCommands) {
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseCommandLine({"--help"})));
    // These look for the exact words in the help text, so rewording the usage lines breaks them.
    EXPECT_NE(usageText().find("serve --store"), std::string::npos);
    EXPECT_NE(usageText().find("new-board --store"), std::string::npos);
}

}  // namespace
}  // namespace leaderboard
