// The preference store on the frame path: the coin labels read the total every frame and the coin
// counter writes it on every step of its animation.
#include "bench/AllocationCounter.h"
#include "platform/base/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A save file with a realistic number of keys, in a folder of its own.
class BenchStore {
  public:
    BenchStore() : folder_(fs::temp_directory_path() / ("spinshot-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        store_ = std::make_unique<engine::SqlitePreferenceStore>(folder_ / "save.db");
        for (int i = 0; i < 40; ++i) store_->setInt("GUN_" + std::to_string(i), i % 2);
        store_->setInt("TOTALCOINS", 1234);
        store_->setString("TIME_DAY_1", "2024:3:7:9:5:30");
        store_->flush();
    }
    ~BenchStore() {
        store_.reset();
        fs::remove_all(folder_);
    }
    engine::SqlitePreferenceStore& store() { return *store_; }

  private:
    fs::path folder_;
    std::unique_ptr<engine::SqlitePreferenceStore> store_;
};

void BM_PreferenceReadInt(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store().getInt("TOTALCOINS"));
}
BENCHMARK(BM_PreferenceReadInt);

void BM_PreferenceWriteInt(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) bench.store().setInt("TOTALCOINS", ++coins);
}
BENCHMARK(BM_PreferenceWriteInt);

// What the frame loop pays when the schedule comes due: the changed key handed over to be committed.
void BM_PreferenceCommitOneWrite(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) {
        bench.store().setInt("TOTALCOINS", ++coins);
        bench.store().flush();
    }
}
BENCHMARK(BM_PreferenceCommitOneWrite)->Unit(benchmark::kMicrosecond);

// The commit itself, off the frame: one transaction with the changed key, from its hand-over until it
// is written; allocations counted in the whole process.
void BM_PreferenceCommitOneWriteToTheFile(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    const std::size_t mallocsBefore = bench::mallocCount();
    for (auto _ : state) {
        bench.store().setInt("TOTALCOINS", ++coins);
        bench.store().flush();
        bench.store().waitForCommits();
    }
    state.counters["mallocs/commit"] =
        static_cast<double>(bench::mallocCount() - mallocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreferenceCommitOneWriteToTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A frame in which the player wins a level: the level and the coins change and the event asks for its
// commit at the end of the frame; the frame loop's tick does (or hands off) the commit. Timed on the
// frame's thread only; allocations counted on that thread and in the whole process.
void BM_PreferenceFrameWithACommit(benchmark::State& state) {
    BenchStore bench;
    std::int32_t level = 0;
    std::size_t frameMallocs = 0;
    const std::size_t processBefore = bench::mallocCount();
    for (auto _ : state) {
        const std::size_t before = bench::mallocCountOfThisThread();
        const auto start = std::chrono::steady_clock::now();
        bench.store().setInt("TARNWICK_SAVED_LEVEL", ++level);
        bench.store().setInt("TOTALCOINS", level * 3);
        bench.store().commitAtEndOfFrame();
        bench.store().tick(1.0 / 60.0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        frameMallocs += bench::mallocCountOfThisThread() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["mallocs/frame"] = static_cast<double>(frameMallocs) / frames;
    state.counters["processMallocs/frame"] =
        static_cast<double>(bench::mallocCount() - processBefore) / frames;
}
BENCHMARK(BM_PreferenceFrameWithACommit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame while another program (the sqlite3 tool in a transaction) holds the file's write lock.
void BM_PreferenceFrameWithACommitWhileLocked(benchmark::State& state) {
    BenchStore bench;
    engine::log::ScopedCapture quiet;  // the store says once that saving waits
    sqlite3* other = nullptr;
    sqlite3_open(bench.store().file().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO preferences VALUES('OTHER', 1)", nullptr, nullptr,
                 nullptr);
    std::int32_t level = 0;
    for (auto _ : state) {
        bench.store().setInt("TARNWICK_SAVED_LEVEL", ++level);
        bench.store().commitAtEndOfFrame();
        bench.store().tick(1.0 / 60.0);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_PreferenceFrameWithACommitWhileLocked)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
