// The engine core's own costs: resuming a frame task, and one frame of a scene of 100 active objects.
#include "platform/factory/StandardEngine.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Waiter : public engine::Component {
  public:
    long long steps = 0;
    engine::Task CRLoop() {
        for (;;) {
            ++steps;
            co_await engine::nextFrame();
        }
    }
};

class Turner : public engine::Component {
  protected:
    void update() override {
        engine::Vec3 e = transform().localEulerAngles();
        e.y += 45.0f * engine().clock().deltaTime();
        transform().setLocalEulerAngles(e);
    }
};

// 1000 tasks each waiting for the next frame; the figure is per resumed task.
void BM_FrameTaskResume(benchmark::State& state) {
    engine::StandardEngine engine;
    auto* owner = engine.world().createObject("Owner")->addComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) owner->startTask(owner->CRLoop());
    for (auto _ : state) {
        engine.clock().beginFrame(kFrame);  // a new frame: every task is due again
        engine.tasks().taskPhase();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameTaskResume);

void BM_FrameOf100ActiveObjects(benchmark::State& state) {
    engine::StandardEngine engine;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* object = engine.world().createObject("Object" + std::to_string(i));
        object->transform().setPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
        object->addComponent<Turner>();
    }
    for (auto _ : state) engine.runFrame(kFrame);
}
BENCHMARK(BM_FrameOf100ActiveObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
