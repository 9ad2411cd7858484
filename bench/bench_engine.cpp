// The frame loop against its floor. Ours: one frame of a scene with 1000 active behaviours with a
// trivial per-frame step and 1000 routines (half waiting a frame, half waiting 0.5 s). The floor:
// 1000 virtual calls and 1000 bare coroutine resumes in a plain loop. Churn: 100 copies of a small
// template made and destroyed per frame, so creation and destruction costs stay visible.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace {

constexpr int kCount = 1000;

// DoNotOptimize forces the counter to be really updated, so the step keeps a small but real cost.
class Ticker : public engine::Behaviour {
 public:
  int ticks = 0;
  void OnFrame() override { benchmark::DoNotOptimize(++ticks); }
};

class Tag : public engine::Component {
 public:
  int value = 0;
  engine::Ref<engine::SceneObject> link;
};

// Google Benchmark may call a benchmark function several times while it settles on an iteration
// count, and two benchmarks need these types, hence the once flag. The type and field names given
// here are the ones the JSON tree in BM_FrameChurn uses, so they must change together.
void RegisterBenchComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<Ticker>("BenchTicker", "Behaviour");
    reg.Register<Tag>("BenchTag").Field("value", &Tag::value).Field("link", &Tag::link);
  });
}

// Never finishes, like EveryHalfSecond, so the number of live routines stays the same however many
// frames are measured.
engine::Routine EveryFrame() {
  for (;;) co_await engine::NextFrame();
}

engine::Routine EveryHalfSecond() {
  for (;;) co_await engine::Wait(0.5);
}

void BM_Frame1000_Ours(benchmark::State& state) {
  engine::Log::SetStderr(false);
  RegisterBenchComponents();
  engine::Runtime::Reset();
  for (int i = 0; i < kCount; ++i) {
    auto* o = engine::SceneObject::Create("o");
    auto* t = o->Add<Ticker>();
    // Even indices wait a frame and odd ones half a second, which gives 500 of each.
    t->StartRoutine(i % 2 == 0 ? EveryFrame() : EveryHalfSecond());
  }
  engine::Runtime::RunFrames(2);  // past the start phase
  for (auto _ : state) engine::Runtime::RunFrames(1);
  engine::Runtime::Reset();
}
BENCHMARK(BM_Frame1000_Ours);

struct Base {
  virtual ~Base() = default;
  virtual void Tick() = 0;
};
struct Trivial : Base {
  int ticks = 0;
  void Tick() override { benchmark::DoNotOptimize(++ticks); }
};

// The smallest coroutine type that can be resumed by hand. It starts suspended, so creating one
// runs none of its body, and it has no destructor: whoever takes the handle must destroy it.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Bare BareLoop() {
  for (;;) co_await std::suspend_always{};
}

void BM_Frame1000_Reference(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> objects;
  std::vector<std::coroutine_handle<>> routines;
  for (int i = 0; i < kCount; ++i) {
    objects.push_back(std::make_unique<Trivial>());
    // The temporary Bare dies here, but the coroutine frame lives on behind the copied handle.
    routines.push_back(BareLoop().handle);
  }
  for (auto _ : state) {
    for (auto& o : objects) o->Tick();
    // BareLoop never returns, so a handle is never done and can be resumed in each iteration.
    for (auto h : routines) h.resume();
  }
  // The coroutines are still suspended in their loops, so their frames are freed only by this
  // explicit destroy.
  for (auto h : routines) h.destroy();
}
BENCHMARK(BM_Frame1000_Reference);

void BM_FrameChurn(benchmark::State& state) {
  engine::Log::SetStderr(false);
  RegisterBenchComponents();
  engine::Runtime::Reset();
  // Each copy makes three objects with four components, so 100 copies come to 300 objects and 400
  // components per frame. The link field names the child "Icon", which adds a reference to
  // resolve. Parsing happens once, outside the timed loop.
  nlohmann::json tree = nlohmann::json::parse(R"({"name": "Item",
    "components": [{"type": "BenchTicker"}, {"type": "BenchTag", "fields": {"value": 3, "link": {"ref": "Icon"}}}],
    "children": [{"name": "Icon", "transform": {"rect": {"sizeDelta": [40, 40]}},
                  "components": [{"type": "BenchTag", "fields": {"value": 1}}]},
                 {"name": "Label", "components": [{"type": "BenchTag"}]}]})");
  auto tmpl = std::make_shared<engine::TemplateAsset>("Item", tree);
  auto* parent = engine::SceneObject::Create("List");
  std::vector<engine::SceneObject*> made;
  made.reserve(100);
  for (auto _ : state) {
    made.clear();
    for (int i = 0; i < 100; ++i) made.push_back(engine::Clone(tmpl, parent));
    for (auto* o : made) engine::Destroy(o);
    // Run inside the loop so that the frame's share of the destruction work is measured and
    // doesn't pile up across iterations.
    engine::Runtime::RunFrames(1);
  }
  engine::Runtime::Reset();
}
BENCHMARK(BM_FrameChurn);

}  // namespace

BENCHMARK_MAIN();
