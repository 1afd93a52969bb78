// The preference store on the frame path: the coin labels read the total every frame and the coin
// counter writes it on every step of its animation.
#include "platform/sqlite/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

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

// What the frame loop pays when the schedule comes due: one transaction with the changed key.
void BM_PreferenceCommitOneWrite(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) {
        bench.store().setInt("TOTALCOINS", ++coins);
        bench.store().flush();
    }
}
BENCHMARK(BM_PreferenceCommitOneWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
