/*
 * Runs a program with its standard output on a pipe and keeps track of how it ended. The
 * constructor spawns it, readLine() cuts the pipe's bytes into lines, and running() and
 * exitStatus() collect the result. The status is stored when the child is reaped and later calls
 * use the stored value, because a child can be waited for only once and its process id may then be
 * reused.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace leaderboard::test {

namespace {

using namespace std::chrono_literals;

constexpr auto kGraceBeforeKill = 5s;

// An exit code is returned as it is; death by a signal becomes 128 plus its number, so SIGTERM
// (15) gives 143 and SIGKILL (9) gives 137.
int decoded(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stderrFile) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of started programs; the copy that adddup2 makes as
    // standard output does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The test process may block signals (gtest does not, but a CI runner might); start clean.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const int failed = posix_spawnp(&pid_, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must drop its write end, or readLine() would never see the end of the output
    // after the child exits.
    close(pipeEnds[1]);
    stdout_ = pipeEnds[0];
    if (failed != 0) {
        // A constructor that throws gets no destructor call, so the pipe is closed here.
        close(stdout_);
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) terminate();
    close(stdout_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // The wait covers the whole call, so each round polls only for what is left. Less than a
        // millisecond rounds down to 0 and counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd descriptor{stdout_, POLLIN, 0};
        if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = read(stdout_, buffer, sizeof buffer);
        if (got <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

bool ChildProcess::running() {
    if (status_) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs; once it has ended, this call also reaps it.
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = decoded(status);
    return !status_;
}

int ChildProcess::terminate() {
    if (!running()) return *status_;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kGraceBeforeKill;
    while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    if (running()) ::kill(pid_, SIGKILL);
    return exitStatus();
}

int ChildProcess::kill() {
    if (running()) ::kill(pid_, SIGKILL);
    return exitStatus();
}

int ChildProcess::exitStatus() {
    if (!status_) {
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = decoded(status);
    }
    return *status_;
}

}  // namespace leaderboard::test
