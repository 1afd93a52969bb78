// The spinshot-leaderboard program itself: its two commands, on both stores.
#include "ChildProcess.h"
#include "StoreBackend.h"
#include "leaderboard/BoardCodes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace leaderboard {
namespace {

using test::BackendKind;
using test::ChildProcess;

// Runs the built program as child processes and judges it from outside, by exit status, standard
// output, standard error and HTTP answers. The parameterized fixture gives each test one store,
// which its helper methods pass to every command, so boards made by one process can be served,
// listed or changed by others. A board has to be made before its codes can be used, and a service
// has to announce its port before requests are sent to it. A second, plain fixture covers starts
// that must fail.
const std::string kExecutable = LEADERBOARD_EXE;
constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;
// The start of the line a service prints once it listens; the port number follows directly, and
// serve() reads it from there.
constexpr std::string_view kListening = "listening on http://127.0.0.1:";

struct Finished {
    int status = -1;
    std::vector<std::string> lines;  // standard output
};

class LeaderboardExecutableTest : public testing::TestWithParam<BackendKind> {
  protected:
    // Puts the program's path in front of the arguments, then reads standard output to its end
    // before asking for the exit status, so that lines holds everything the command printed.
    Finished run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), kExecutable);
        ChildProcess process(arguments, stderrFile());
        Finished finished;
        while (const auto line = process.readLine()) finished.lines.push_back(*line);
        finished.status = process.exitStatus();
        return finished;
    }

    // Uses EXPECT because ASSERT needs a function returning void. If the command did not print
    // exactly two lines, empty codes are returned, so the indexing below stays in range and the
    // calling test goes on to fail by itself.
    BoardCodes newBoard() {
        const Finished finished = run({"new-board", "--store", backend_.storeArgument()});
        EXPECT_EQ(finished.status, 0) << stderrText();
        EXPECT_EQ(finished.lines.size(), 2u);
        if (finished.lines.size() != 2) return {};
        return {finished.lines[0], finished.lines[1]};
    }

    // A serving process on any free port; its port, or -1 if it did not say it was listening.
    int serve(std::unique_ptr<ChildProcess>& process, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments = {kExecutable, "serve",      "--store", backend_.storeArgument(),
                                              "--listen",  "127.0.0.1:0"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        process = std::make_unique<ChildProcess>(arguments, stderrFile());
        const std::optional<std::string> line = process->readLine();
        if (!line || !line->starts_with(kListening)) return -1;
        // std::stoi stops at the first character that is not a digit, so anything after the port
        // is ignored.
        return std::stoi(line->substr(kListening.size()));
    }

    // Each call hands out a new name, stderr-0, then stderr-1 and so on, so no process overwrites
    // another's messages. Call it once per process, not to look up an earlier file.
    std::filesystem::path stderrFile() const {
        return folder_.path() / ("stderr-" + std::to_string(runs_++));
    }

    // Joins the error output of all runs so far in the order they were started, so a failure
    // message or a log check covers every process of the test.
    std::string stderrText() const {
        std::string text;
        for (int i = 0; i < runs_; ++i) {
            std::ifstream file(folder_.path() / ("stderr-" + std::to_string(i)));
            text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return text;
    }

    test::StoreBackend backend_{GetParam()};
    test::TempFolder folder_;
    // The number of names handed out; mutable because the const stderrFile() advances it.
    mutable int runs_ = 0;
};

std::string get(int port, const std::string& target, int expectedStatus = 200) {
    httplib::Client client("127.0.0.1", port);
    // The targets are already escaped as the game sends them, and must go out unchanged.
    client.set_url_encode(false);
    const httplib::Result result = client.Get(target);
    if (!result) return "<no answer>";
    EXPECT_EQ(result->status, expectedStatus);
    return result->body;
}

TEST_P(LeaderboardExecutableTest, NewBoardPrintsAWriteCodeThenAReadCodeThatServeAccepts) {
    const BoardCodes board = newBoard();
    EXPECT_TRUE(isWriteCodeForm(board.writeCode)) << board.writeCode.size() << " characters";
    EXPECT_TRUE(isReadCodeForm(board.readCode)) << board.readCode.size() << " characters";

    std::unique_ptr<ChildProcess> service;
    const int port = serve(service, {"--cap", "2"});
    ASSERT_GT(port, 0) << stderrText();
    EXPECT_EQ(get(port, "/"), "OK\n");
    for (const char* post : {"Ann/4", "Bob/9", "Cy/6", "Ann/2"}) {
        EXPECT_EQ(get(port, "/lb/" + board.writeCode + "/add-pipe/" + post), "OK\n");
    }
    // Ann's later 2 does not lower her 4, and with a cap of 2 her 4 falls below Bob's 9 and Cy's
    // 6.
    EXPECT_EQ(get(port, "/lb/" + board.readCode + "/pipe"), "Bob|9\nCy|6\n");
    get(port, "/lb/" + drawBoardCodes().readCode + "/pipe", 404);
    // The service is ended before its log is read, so the search below covers its whole run.
    EXPECT_EQ(service->terminate(), 0);

    const std::string log = stderrText();
    EXPECT_EQ(log.find(board.writeCode), std::string::npos) << "a code in the log";
    EXPECT_EQ(log.find(board.readCode), std::string::npos) << "a code in the log";
}

// The deployment the Redis store is for: several service processes, one board.
TEST_P(LeaderboardExecutableTest, ProcessesOnOneStoreShareItsBoards) {
    const BoardCodes board = newBoard();
    std::unique_ptr<ChildProcess> first, second;
    // At 0 seconds per level Ann may rise from 4 to 7 at once; ARefusedRiseIsLoggedWithoutTheName
    // shows a rise being refused at 60.
    const int firstPort = serve(first, {"--seconds-per-level", "0"});
    const int secondPort = serve(second, {"--seconds-per-level", "0"});
    ASSERT_GT(firstPort, 0) << stderrText();
    ASSERT_GT(secondPort, 0) << stderrText();
    get(firstPort, "/lb/" + board.writeCode + "/add-pipe/Ann/4");
    get(secondPort, "/lb/" + board.writeCode + "/add-pipe/Ann/7");
    get(firstPort, "/lb/" + board.writeCode + "/add-pipe/Ann/5");
    // The best of 4, 7 and 5 counts, whichever process took it. Each service is asked for the
    // ranking only once, after all the posts, so neither can answer with an older text it has
    // kept.
    EXPECT_EQ(get(secondPort, "/lb/" + board.readCode + "/pipe"), "Ann|7\n");
    EXPECT_EQ(get(firstPort, "/lb/" + board.readCode + "/pipe"), "Ann|7\n");
}

TEST_P(LeaderboardExecutableTest, EachNewBoardHasCodesOfItsOwn) {
    const BoardCodes first = newBoard();
    const BoardCodes second = newBoard();
    EXPECT_NE(first.writeCode, second.writeCode);
    EXPECT_NE(first.readCode, second.readCode);
}

// The codes come on standard input, as new-board prints them; never on the command line.
TEST_P(LeaderboardExecutableTest, NewBoardTakesGivenCodesOnceAndRefusesMalformedOnes) {
    const BoardCodes given = drawBoardCodes();
    // Feeds the input to new-board through a shell pipe and returns the exit status with standard
    // output. The status of a pipeline is that of its last command, here the program and not
    // printf.
    const auto adopt = [&](const std::string& input) {
        const std::string command = "printf '" + input + "' | " + kExecutable + " new-board --store " +
                                    backend_.storeArgument() + " --codes - 2>>" + stderrFile().string();
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
        const int status = pipe ? pclose(pipe) : -1;
        // pclose gives a wait status, which has to be unpacked. The -1 of a failed popen does not
        // count as a normal exit, so it comes out as -1 and matches no expected status.
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
    };
    // The doubled backslashes leave a literal \n in the command, which the shell's printf turns
    // into a line feed.
    const std::string codes = given.writeCode + "\\n" + given.readCode + "\\n";
    EXPECT_EQ(adopt(codes), std::make_pair(0, given.writeCode + "\n" + given.readCode + "\n"));
    EXPECT_EQ(adopt(codes).first, kFailureStatus) << "the codes are taken now";
    EXPECT_EQ(adopt(given.readCode + "\\n" + given.writeCode + "\\n").first, kFailureStatus) << "swapped";
    EXPECT_EQ(adopt("short\\nabc\\n").first, kFailureStatus);

    std::unique_ptr<ChildProcess> service;
    const int port = serve(service);
    ASSERT_GT(port, 0) << stderrText();
    get(port, "/lb/" + given.writeCode + "/add-pipe/Ann/4");
    EXPECT_EQ(get(port, "/lb/" + given.readCode + "/pipe"), "Ann|4\n");
}

// The board's keeper works on the store, with or without a service running on it.
TEST_P(LeaderboardExecutableTest, TheKeeperListsTheTopAndRemovesANameOnTheStore) {
    const BoardCodes board = newBoard();
    std::unique_ptr<ChildProcess> service;
    const int port = serve(service);
    ASSERT_GT(port, 0) << stderrText();
    for (const char* post : {"Ann/4", "Bob+Z./9", "Cy/6"})
        get(port, "/lb/" + board.writeCode + "/add-pipe/" + post);
    const std::string store = backend_.storeArgument();

    // The name was posted as "Bob+Z." but is stored, listed and removed as "Bob Z."; only the URL
    // form is escaped.
    EXPECT_EQ(run({"list", "--store", store, "--board", board.readCode, "--top", "2"}).lines,
              (std::vector<std::string>{"Bob Z.|9", "Cy|6"}));
    EXPECT_EQ(run({"remove-name", "--store", store, "--board", board.readCode, "--name", "Bob Z."}).status,
              0);
    // This is the service's first ranking request, since the list command ran in a process of its
    // own. Without Bob, Ann moves up into second place.
    EXPECT_EQ(get(port, "/lb/" + board.readCode + "/pipe"), "Cy|6\nAnn|4\n");
    EXPECT_EQ(run({"remove-name", "--store", store, "--board", board.readCode, "--name", "Bob Z."}).status,
              kFailureStatus)
        << "no such name any more";
    const std::string unknown = drawBoardCodes().readCode;
    EXPECT_EQ(run({"list", "--store", store, "--board", unknown}).status, kFailureStatus);
    // A malformed code is a usage error, status 2, while a well-formed code of no board is a
    // failure, status 1.
    EXPECT_EQ(run({"list", "--store", store, "--board", "not-a-code"}).status, kUsageStatus);
}

TEST_P(LeaderboardExecutableTest, ARefusedRiseIsLoggedWithoutTheName) {
    const BoardCodes board = newBoard();
    std::unique_ptr<ChildProcess> service;
    // At 60 seconds per level, the jump from 3 to 50 moments later is 47 levels too fast, so it is
    // answered 422 and the 3 stays.
    const int port = serve(service, {"--seconds-per-level", "60", "--log", "failures"});
    ASSERT_GT(port, 0) << stderrText();
    get(port, "/lb/" + board.writeCode + "/add-pipe/Zanzibar/3");
    get(port, "/lb/" + board.writeCode + "/add-pipe/Zanzibar/50", 422);
    EXPECT_EQ(get(port, "/lb/" + board.readCode + "/pipe"), "Zanzibar|3\n");
    EXPECT_EQ(service->terminate(), 0);
    const std::string log = stderrText();
    EXPECT_NE(log.find("route=post status=422"), std::string::npos) << log;
    EXPECT_EQ(log.find("Zanzibar"), std::string::npos) << log;
}

TEST_P(LeaderboardExecutableTest, ARankingIsKeptForItsRefreshTime) {
    const BoardCodes board = newBoard();
    std::unique_ptr<ChildProcess> kept, fresh;
    const int keptPort = serve(kept, {"--ranking-refresh-ms", "60000"});
    const int freshPort = serve(fresh, {"--ranking-refresh-ms", "0"});
    ASSERT_GT(keptPort, 0) << stderrText();
    ASSERT_GT(freshPort, 0) << stderrText();
    // This first read matters: it makes the service keep the empty text, which it then repeats for
    // up to 60000 ms, even after a post it took itself. The other service, with a refresh time of
    // 0, sees the post at once.
    EXPECT_EQ(get(keptPort, "/lb/" + board.readCode + "/pipe"), "");
    get(keptPort, "/lb/" + board.writeCode + "/add-pipe/Ann/4");
    EXPECT_EQ(get(keptPort, "/lb/" + board.readCode + "/pipe"), "") << "the text from a moment ago";
    EXPECT_EQ(get(freshPort, "/lb/" + board.readCode + "/pipe"), "Ann|4\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardExecutableTest, test::kBothBackends, test::backendName);

class LeaderboardExecutableFailureTest : public testing::Test {
  protected:
    int exitStatusOf(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), kExecutable);
        ChildProcess process(arguments, folder_.path() / "stderr");
        // The output is read to its end and dropped; only the exit status matters here.
        while (process.readLine()) {
        }
        return process.exitStatus();
    }

    test::TempFolder folder_;
};

TEST_F(LeaderboardExecutableFailureTest, ExitStatusSaysWhatWentWrong) {
    const int unusedPort = test::freeLoopbackPort();
    // The folders above the database file do not exist, so SQLite cannot create it.
    const std::string missingFolder = "sqlite:" + (folder_.path() / "no" / "such" / "folder.db").string();
    EXPECT_EQ(exitStatusOf({}), kUsageStatus);
    EXPECT_EQ(exitStatusOf({"serve", "--cap", "5"}), kUsageStatus);
    EXPECT_EQ(exitStatusOf({"new-board", "--store", "redis://127.0.0.1:" + std::to_string(unusedPort)}),
              kFailureStatus);
    EXPECT_EQ(exitStatusOf({"serve", "--store", missingFolder}), kFailureStatus);
    EXPECT_EQ(exitStatusOf({"--help"}), 0);
}

TEST_F(LeaderboardExecutableFailureTest, APortInUseIsAFailureNotAHang) {
    const std::string store = "sqlite:" + (folder_.path() / "boards.db").string();
    ChildProcess first({kExecutable, "serve", "--store", store, "--listen", "127.0.0.1:0"},
                       folder_.path() / "first");
    // Waiting for this line makes sure the first service holds the port before the second one
    // tries to take it.
    const std::optional<std::string> line = first.readLine();
    ASSERT_TRUE(line && line->starts_with(kListening));
    // Cuts a shorter prefix than kListening, because --listen needs the address as well as the
    // port. The one character after the port is dropped in the call below.
    const std::string taken = line->substr(std::string_view("listening on http://").size());
    EXPECT_EQ(exitStatusOf({"serve", "--store", store, "--listen", taken.substr(0, taken.size() - 1)}),
              kFailureStatus);
}

}  // namespace
}  // namespace leaderboard
