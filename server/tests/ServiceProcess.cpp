/*
 * Starts the real service program as a child process and learns its port from the first line it
 * prints. Its standard error goes to a file in the object's folder, which log() reads afresh on
 * each call.
 */
#include "ServiceProcess.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace leaderboard::test {

namespace {

constexpr std::string_view kListening = "listening on http://127.0.0.1:";

}  // namespace

ServiceProcess::ServiceProcess(const std::string& store, const std::vector<std::string>& flags) {
    // Port 0 lets the system choose a free port, so the listening line is the one place to learn
    // it.
    std::vector<std::string> arguments = {LEADERBOARD_EXE, "serve",    "--store",
                                          store,           "--listen", "127.0.0.1:0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    process_ = std::make_unique<ChildProcess>(arguments, folder_.path() / "stderr");
    const std::optional<std::string> line = process_->readLine();
    if (!line || !line->starts_with(kListening))
        throw std::runtime_error("the service did not start: " + log());
    port_ = std::stoi(line->substr(kListening.size()));
}

std::string ServiceProcess::log() const {
    std::ifstream file(folder_.path() / "stderr");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ServiceProcess::kill() {
    process_->kill();
}

}  // namespace leaderboard::test
