// spinshot-leaderboard: the game's leaderboard service and its keeper's commands (CommandLine.h).
#include "leaderboard/Commands.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit status for a command line that could not be understood; help that was asked for exits with
// 0.
constexpr int kUsageStatus = 2;

// Gathers the handlers' call operators into one overload set, so std::visit picks the lambda by
// the type of the parsed command. An alternative of the variant that no lambda accepts is a
// compile error.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;  // clang 14 deduces no aggregate's arguments

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-reply is a failed write, not the end of the service
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // std::visit needs one common result type, so every lambda returns int, and that value becomes
    // the exit status of the process.
    return std::visit(
        Overloaded{
            [](const leaderboard::ServeOptions& options) { return leaderboard::runServe(options, stdout); },
            [](const leaderboard::NewBoardOptions& options) {
                return leaderboard::runNewBoard(options, stdin, stdout);
            },
            [](const leaderboard::ListOptions& options) { return leaderboard::runList(options, stdout); },
            [](const leaderboard::RemoveNameOptions& options) { return leaderboard::runRemoveName(options); },
            [](const leaderboard::HelpRequest&) {
                std::fputs(leaderboard::usageText().c_str(), stdout);
                return 0;
            },
            [](const leaderboard::UsageError& error) {
                // The complaint goes to stderr, so output piped from stdout stays free of it.
                std::fprintf(stderr, "spinshot-leaderboard: %s\n\n%s", error.message.c_str(),
                             leaderboard::usageText().c_str());
                return kUsageStatus;
            },
        },
        leaderboard::parseCommandLine(arguments));
}
