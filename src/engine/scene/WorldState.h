// Internal to the engine's scene layer: the one world of live objects, the frame-loop lists and the
// clock, shared by SceneObject.cpp, Runtime.cpp, Routine.cpp and Scenes.cpp. Nothing outside
// src/engine includes it.
#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// A started routine. The frame loop's hot path reads only its RoutineSlot and the coroutine frame.
struct RoutineState {
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Routine root;
  std::function<bool()> until;
  size_t slot = 0;  // index into WorldData::routineSlots
  bool stopped = false;
};

// What the routine phase checks, kept in one compact array so that a frame's scan touches no
// coroutine state until a routine is due.
struct RoutineSlot {
  RoutineState* state = nullptr;
  std::coroutine_handle<> leaf;  // the innermost coroutine, resumed next
  int64_t eligibleFrame = 0;
  double due = 0;  // scaled or unscaled seconds, tolerance already taken off
  WaitFor::Kind kind = WaitFor::Kind::NextFrame;
  bool stopped = false;
  bool ownerMarked = false;    // the owner is marked for destruction: no more steps
  bool stopRequested = false;  // stopped during its own step: freed when the step suspends
  bool finished = false;       // the root coroutine ran to its end
};

// A routine step in progress; steps nest when a routine starts another one.
struct RunningStep {
  RoutineState* state;
  size_t slot;
  RunningStep* outer;
};

struct DelayedCall {
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> token;
  double start = 0;
  double length = 0;
  std::function<void()> fn;
  std::string name;
  int64_t eligibleFrame = 0;
  bool cancelled = false;
};

struct PhaseHook {
  int id = 0;
  FramePhase phase = FramePhase::Clock;
  std::string name;
  std::function<void()> fn;
};

struct WorldData {
  std::thread::id mainThread = std::this_thread::get_id();
  std::string sceneName;
  std::vector<std::unique_ptr<SceneObject>> sceneRoots;
  std::vector<std::unique_ptr<SceneObject>> survivorRoots;

  std::vector<Behaviour*> updateList;
  size_t updateHoles = 0;
  std::vector<Component*> live;  // creation order
  size_t liveHoles = 0;
  std::vector<Ref<Component>> startQueue;
  std::vector<std::shared_ptr<RoutineState>> routines;  // same order as routineSlots
  std::vector<RoutineSlot> routineSlots;
  size_t endOfFrameWaiters = 0;
  RunningStep* runningTop = nullptr;  // the innermost routine step in progress
  std::vector<DelayedCall> delayed;
  std::vector<std::shared_ptr<LifeToken>> destroyQueue;

  ClockMode mode = ClockMode::Virtual;
  int targetRate = 30;
  int64_t frame = 0;
  int64_t rateBaseFrame = 0;
  int64_t rateBaseMicros = 0;
  int64_t unscaledMicros = 0;
  double delta = 0;
  double unscaledDelta = 0;
  double scaledNow = 0;
  double scale = 1;
  double realNow = 0;
  double speedLimit = 0;
  std::chrono::steady_clock::time_point speedBase = std::chrono::steady_clock::now();
  int64_t speedBaseMicros = 0;

  FramePhase phase = FramePhase::Clock;
  bool inFrame = false;
  int screenWidth = 0;
  int screenHeight = 0;

  std::vector<std::function<void()>> notices;
  bool quitRequested = false;
  std::vector<PhaseHook> hooks;
  int nextHookId = 1;
};

extern WorldData* g_world;
WorldData& CreateWorld();
// Never destroyed: objects may still be freed by static destructors at exit.
inline WorldData& World() { return g_world ? *g_world : CreateWorld(); }

// Operations on the private state of objects and components.
struct WorldAccess {
  static void RegisterLive(Component& c);
  static void UnregisterLive(Component& c);
  static void EnterWorld(SceneObject& root);
  // The object just became active in the hierarchy (or was created so): creation and enable steps.
  static void Activate(SceneObject& o);
  static void Deactivate(SceneObject& o);
  static void CreateAndEnable(Component& c);
  static void EnableComponent(Component& c);
  static void DisableComponent(Component& c);
  static void MarkTree(SceneObject& o);
  static void RunDestroySteps(SceneObject& o);
  static void FreeObject(SceneObject& o);
  static void DestroyComponentNow(Component& c);
  static void ProcessDestroyQueue();
  static std::unique_ptr<SceneObject> Detach(SceneObject& o);
  static std::vector<std::unique_ptr<SceneObject>>* RootListOf(SceneObject& root);
  static std::unique_ptr<SceneObject> NewObject(std::string name);
  static void AttachChild(SceneObject& child, SceneObject* parent, std::unique_ptr<SceneObject> owned, bool survivor);
  // Recomputes active-in-hierarchy below o and runs the enable or disable steps of the change.
  static void RefreshActivity(SceneObject& o, bool wasActive);
  static void CompactLists();
  static void SetActiveInHierarchy(SceneObject& o, bool a) { o.activeInHierarchy_ = a; }
  static void SetActiveSelf(SceneObject& o, bool a) { o.activeSelf_ = a; }
  static std::vector<std::unique_ptr<SceneObject>>& Children(SceneObject& o) { return o.children_; }
  static void MarkComponent(Component& c);
  static void SetEnabledRaw(Component& c, bool e) { c.enabled_ = e; }
  static void AppendComponent(SceneObject& o, std::unique_ptr<Component> c) {
    c->object_ = &o;
    o.components_.push_back(std::move(c));
  }
  static void RunStarts();
  static void RunUpdates();
  static void DeliverNotices();
  static void ForEachNoticeTarget(const std::function<void(Component&)>& fn);
  static void SetInWorldFlag(SceneObject& o, bool w) { o.inWorld_ = w; }
  static bool Started(const Component& c) { return c.started_; }
  static bool Marked(const Component& c) { return c.marked_; }
  static void SetStarted(Component& c) { c.started_ = true; }
  static bool Created(const Component& c) { return c.created_; }
  static std::vector<std::shared_ptr<RoutineState>>& RoutinesOf(Component& c) { return c.routines_; }
};

// The guard around every call into component code.
void LogComponentException(Component* c, std::string_view step, std::string_view what);
template <class F>
void Guarded(Component* c, const char* step, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogComponentException(c, step, e.what());
  } catch (...) {
    LogComponentException(c, step, "unknown exception");
  }
}

// Routine scheduler (Routine.cpp).
void StepRoutines(bool endOfFrame);
void StopRoutineState(RoutineState& s);
void StopRoutinesOf(Component& c);
// The owner was marked for destruction: its routines take no further step.
void FreezeRoutinesOf(Component& c);
void ClearRoutines();
// Scene switch at the end of the frame (Scenes.cpp).
void ProcessSceneRequests();
void ResetScenes();

}  // namespace engine
