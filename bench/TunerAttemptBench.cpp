// The balance tuner's unit of work: one level attempt by a simulated player, in an engine of its own,
// from making the engine to the level's end (tools/tune/Attempts.h). Arguments: the level (entries of
// one, two, three and four rings in the shipped table). `gameSeconds/attempt` against the time per
// iteration gives how many times faster than real time one core plays.
#include "tools/tune/Attempts.h"
#include "tools/tune/LevelTable.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

tune::RunSetup tunerSetup() {
    std::string error;
    const tune::Json skills =
        tune::readJsonFile(std::filesystem::path(SPINSHOT_TOOLS_DIR) / "skills.json", error);
    std::ifstream settings(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "settings.json");
    return {SPINSHOT_ASSETS_DIR,
            {std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()},
            readPlayerSkills(skills, "skills.json").skills,
            1};
}

void BM_TunerAttempt(benchmark::State& state) {
    const tune::RunSetup setup = tunerSetup();
    std::string error;
    const tune::Json table =
        tune::readJsonFile(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data" / "levels.json", error);
    const int level = static_cast<int>(state.range(0));
    const std::string entry = tune::entryFor(table, level).dump();
    tune::Tally tally;
    int attempt = 0;
    for (auto _ : state)
        tally.add(tune::playJob({1, level, entry, attempt++, 1}, setup));  // the casual player
    if (!tally.error.empty()) state.SkipWithError(tally.error.c_str());
    state.counters["gameSeconds/attempt"] =
        tally.seconds / static_cast<double>(std::max(1LL, tally.attempts));
    state.counters["winRate"] =
        static_cast<double>(tally.wins) / static_cast<double>(std::max(1LL, tally.attempts));
}
BENCHMARK(BM_TunerAttempt)->Arg(1)->Arg(6)->Arg(15)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
