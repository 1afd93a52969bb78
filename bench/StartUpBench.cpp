// Start-up as a player meets it, in the window (run under xvfb-run when there is no screen): from exec
// of the game to its first drawn frame of the home screen. The game runs under a script whose first
// answer it writes right after that frame (the scene is built after the opening frame, so the home
// screen is drawn in the frame after it); the time to the process's exit is reported too. Each run
// reuses one save file, as a returning player does.
// SPINSHOT_EXE=path runs another build of the game (to compare two builds on one machine).
// The floor, measured in the same run: a program that only opens the same window and shows one cleared
// frame (bench/floor/ClearedWindow.cpp), driven the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct StartUp {
    double toFirstFrame = 0;  // seconds
    double toExit = 0;
};

// Writes all of `text` into the pipe.
void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// The game's command line, with the given save.
std::vector<std::string> gameWords(const std::string& savePath) {
    const char* other = std::getenv("SPINSHOT_EXE");
    return {other ? other : SPINSHOT_EXE, "--script", "-", "--seed", "3", "--prefs", savePath};
}

// Seconds from exec to the first answer line, and to the exit; nullopt when the program did not run well.
std::optional<StartUp> start(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int input[2];
    int output[2];
    if (pipe(input) != 0) return std::nullopt;
    if (pipe(output) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (int fd : {input[0], input[1], output[0], output[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    if (failed) {
        close(input[1]);
        close(output[0]);
        return std::nullopt;
    }
    writeAll(input[1], "frames 1\nquit\n");  // answered once the level's first frame is drawn
    close(input[1]);
    StartUp times;
    char c = 0;
    while (read(output[0], &c, 1) == 1 && c != '\n') {
    }
    times.toFirstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    while (read(output[0], &c, 1) == 1) {
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    times.toExit = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return times;
}

// Runs the program five times, timing each start: the first run before them makes the save file and
// brings the files into the page cache.
void timeStarts(benchmark::State& state, const std::vector<std::string>& words) {
    if (!start(words)) {
        state.SkipWithError("the program did not run its first frame (is there a display?)");
        return;
    }
    double toExit = 0;
    for (auto _ : state) {
        const std::optional<StartUp> times = start(words);
        if (!times) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(times->toFirstFrame);
        toExit += times->toExit;
    }
    state.counters["toExitMs"] = 1000.0 * toExit / static_cast<double>(state.iterations());
}

void BM_ExecToFirstLevelFrame(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spinshot-startup-bench";
    std::filesystem::create_directories(folder);
    timeStarts(state, gameWords((folder / "save.db").string()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExecToFirstLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The floor: exec to one cleared frame shown in the same window.
void BM_ExecToClearedWindowFloor(benchmark::State& state) {
    timeStarts(state, {SPINSHOT_CLEARED_WINDOW_EXE});
}
BENCHMARK(BM_ExecToClearedWindowFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
