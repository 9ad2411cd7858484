/*
 * Switches scenes in two steps: a request looks the scene up and builds its objects at once, and
 * ProcessSceneRequests later moves them into the world. SceneRequests holds the shared state: the
 * one pending Load, the queue of background loads and the activation listeners. Both kinds of
 * request go through Prepare and end in Activate, which clears out the old roots before the new
 * ones enter.
 */
#include "engine/scene/Scenes.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Bundle.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/WorldState.h"

namespace engine {

// A scene's objects built when the request is made, so that the load holds everything it needs
// even if its bundle closes before the switch.
struct PreparedScene {
  std::string name;
  std::vector<std::unique_ptr<SceneObject>> roots;
};

struct SceneRequests {
  std::shared_ptr<PreparedScene> pending;
  std::vector<std::shared_ptr<SceneLoad>> background;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners;
  int nextListener = 1;
  int preparationFrames = 1;

  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static SceneRequests& Get() {
    static SceneRequests* r = new SceneRequests();
    return *r;
  }

  static std::shared_ptr<PreparedScene> Prepare(std::string_view name) {
    auto asset = Scenes::Find(name);
    if (!asset) return nullptr;
    auto p = std::make_shared<PreparedScene>();
    p->name = std::string(name);
    p->roots = asset->Build();
    return p;
  }

  static void Process();
  static void Activate(PreparedScene& p) {
    auto& w = World();
    // Destroy marks the old roots; running the queue here removes them before the new scene's
    // roots enter.
    for (auto& r : w.sceneRoots) Destroy(r.get());
    WorldAccess::ProcessDestroyQueue();
    w.sceneName = p.name;
    std::vector<SceneObject*> roots;
    for (auto& r : p.roots) {
      SceneObject* raw = r.get();
      roots.push_back(raw);
      WorldAccess::AttachChild(*raw, nullptr, std::move(r), false);
      WorldAccess::EnterWorld(*raw);
    }
    p.roots.clear();
    // Every root's fields are set; now the creation steps, in root order.
    for (SceneObject* r : roots) WorldAccess::RefreshActivity(*r, false);
    // Iterates over a copy, so a listener may add or remove listeners without invalidating the
    // loop; such changes count from the next activation.
    auto listeners = Get().listeners;
    for (auto& [id, fn] : listeners) {
      try {
        fn(w.sceneName);
      } catch (const std::exception& e) {
        Log::Exception(std::string("scene activated listener: ") + e.what());
      }
    }
  }
};

std::shared_ptr<SceneAsset> Scenes::Find(std::string_view name) {
  if (auto s = std::dynamic_pointer_cast<SceneAsset>(Resources::Load(name, AssetKind::Scene))) return s;
  for (auto& b : Bundle::AllOpen()) {
    if (!b || b->IsClosed() || !b->Contains(name, AssetKind::Scene)) continue;
    if (auto s = std::dynamic_pointer_cast<SceneAsset>(b->Load(name, AssetKind::Scene))) return s;
  }
  return nullptr;
}

bool Scenes::Load(std::string_view name) {
  Runtime::AssertMainThread("Scenes::Load");
  auto p = SceneRequests::Prepare(name);
  if (!p) {
    Log::Error("Scenes::Load: no scene \"" + std::string(name) + "\" in the built-in resources or an open bundle");
    return false;
  }
  // Replacing the pointer frees the objects built for an earlier request that has not been
  // activated yet.
  SceneRequests::Get().pending = std::move(p);
  return true;
}

std::shared_ptr<SceneLoad> Scenes::LoadInBackground(std::string_view name, bool holdActivation) {
  Runtime::AssertMainThread("Scenes::LoadInBackground");
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::string(name);
  load->allowed_ = !holdActivation;
  auto p = SceneRequests::Prepare(name);
  if (!p) {
    Log::Error("Scenes::LoadInBackground: no scene \"" + std::string(name) +
               "\" in the built-in resources or an open bundle");
    // A failed load never joins the queue; it is returned already done, so the caller gets an
    // object to ask rather than null.
    load->failed_ = true;
    load->done_ = true;
    return load;
  }
  auto& r = SceneRequests::Get();
  load->prebuilt_ = p;
  load->startFrame_ = World().frame;
  // With 3 preparation frames and a request in frame 10 this is 13: Process sets progress to 0.9 *
  // 1 / 3 = 0.3 in frame 11, 0.6 in frame 12 and 0.9 in frame 13.
  load->readyFrame_ = World().frame + r.preparationFrames;
  r.background.push_back(load);
  return load;
}

const std::string& Scenes::CurrentName() { return World().sceneName; }

int Scenes::AddActivatedListener(std::function<void(const std::string&)> listener) {
  auto& r = SceneRequests::Get();
  int id = r.nextListener++;
  r.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Scenes::RemoveActivatedListener(int id) {
  auto& l = SceneRequests::Get().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == id; }), l.end());
}

// Clamping to 1 keeps a background load from becoming ready in the frame that requested it. Loads
// already queued keep their readyFrame_.
void Scenes::SetPreparationFrames(int frames) { SceneRequests::Get().preparationFrames = frames < 1 ? 1 : frames; }

void ProcessSceneRequests() { SceneRequests::Process(); }

void SceneRequests::Process() {
  auto& r = SceneRequests::Get();
  if (r.pending) {
    // Taken out before Activate, because creation steps and listeners may call Scenes::Load; that
    // request then waits for the next call.
    auto p = std::move(r.pending);
    r.pending.reset();
    SceneRequests::Activate(*p);
  }
  auto& w = World();
  // At most one background activation per frame, the oldest ready one.
  for (size_t i = 0; i < r.background.size(); ++i) {
    auto load = r.background[i];
    if (!load->prepared_ && w.frame >= load->readyFrame_) {
      load->prepared_ = true;
      load->progress_ = 0.9f;
    } else if (!load->prepared_) {
      long long total = load->readyFrame_ - load->startFrame_;
      long long done = w.frame - load->startFrame_;
      load->progress_ = total > 0 ? 0.9f * static_cast<float>(done) / static_cast<float>(total) : 0.0f;
    }
  }
  for (size_t i = 0; i < r.background.size(); ++i) {
    auto load = r.background[i];
    // A load held back stays queued and does not block later ones that are ready and allowed.
    if (!load->prepared_ || !load->allowed_) continue;
    // Removed before Activate, whose callbacks may append to background; the local shared_ptr
    // keeps the load alive.
    r.background.erase(r.background.begin() + static_cast<long>(i));
    auto p = std::static_pointer_cast<PreparedScene>(load->prebuilt_);
    load->prebuilt_.reset();
    SceneRequests::Activate(*p);
    load->progress_ = 1.0f;
    load->done_ = true;
    break;
  }
}

void ResetScenes() {
  // nextListener is left alone, so an id handed out before the reset cannot match a listener added
  // after it.
  auto& r = SceneRequests::Get();
  r.pending.reset();
  r.background.clear();
  r.listeners.clear();
  r.preparationFrames = 1;
}

}  // namespace engine
