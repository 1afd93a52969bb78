// Start-up as a player meets it, in the window (run under xvfb-run when there is no screen): from exec
// of the game to the end of its first frame with the level, sound synthesis and the audio device
// included, and the process's exit. Each run reuses one save file, as a returning player does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game for its first frame; false when it could not start or did not end well.
bool runFirstFrame(const std::string& savePath) {
    std::vector<std::string> words = {SPINSHOT_EXE, "--frames", "1", "--seed", "3", "--prefs", savePath};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ExecToFirstLevelFrame(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spinshot-startup-bench";
    std::filesystem::create_directories(folder);
    const std::string savePath = (folder / "save.db").string();
    if (!runFirstFrame(savePath)) {  // the save file made, the files in the page cache
        state.SkipWithError("the game did not run its first frame (is there a display?)");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ran = runFirstFrame(savePath);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ran) state.SkipWithError("the game failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExecToFirstLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
