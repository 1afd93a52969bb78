// What the simulated advertising costs per frame: the service's update with nothing to do (every
// frame of a run pays it), and a full advert cycle on the ADMOB stand-in (load, answer, show,
// count-down, close, events), with heap allocations per cycle.
#include "bench/AllocationCounter.h"
#include "platform/ads/AdmobSdk.h"
#include "platform/ads/SimulatedAdService.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::ads::AdSimulationConfig Instant() {
    engine::ads::AdSimulationConfig config;
    config.loadSeconds = 0.0f;
    config.videoSeconds = 0.1f;
    return config;
}

void BM_AdServiceIdleFrame(benchmark::State& state) {
    engine::ads::SimulatedAdService service(Instant());
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        service.update(kFrame);
        benchmark::DoNotOptimize(service.showing());
    }
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - allocationsBefore);
}
BENCHMARK(BM_AdServiceIdleFrame);

void BM_AdmobInterstitialCycle(benchmark::State& state) {
    auto service = std::make_shared<engine::ads::SimulatedAdService>(Instant());
    engine::ads::AdmobSdk sdk(service);
    int closed = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        auto interstitial = sdk.createInterstitial("ca-app-pub-0000000000000000/0000000001");
        interstitial->OnAdClosed.subscribe(&closed, [&closed](const void*, const auto&) { ++closed; });
        interstitial->load(engine::ads::AdmobAdRequest::Builder().build());
        service->update(kFrame);  // answered
        interstitial->show();
        while (service->showing()) service->update(kFrame);
        service->update(kFrame);  // closed is raised
    }
    state.counters["allocations/cycle"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    if (closed != static_cast<int>(state.iterations())) state.SkipWithError("an interstitial did not close");
}
BENCHMARK(BM_AdmobInterstitialCycle);

}  // namespace
