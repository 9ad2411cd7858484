/*
 * Resets the engine around each test and supplies a behaviour that logs its hooks. The hooks write
 * through a static journal pointer, which SetUp aims at the fixture's own journal and TearDown
 * clears. The built-in resources live in a temporary folder, and the functions here that fill it
 * reload the resources afterwards.
 */
#include "support/EngineWorld.h"

#include <mutex>

#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/TreeDump.h"

namespace testsupport {

Journal* RecordingBehaviour::journal = nullptr;

void Journal::Add(const std::string& label, const std::string& hook) {
  // Label "rec", hook "OnStart" and frame 3 give "rec.OnStart@3".
  lines_.push_back(label + "." + hook + "@" + std::to_string(engine::Time::FrameCount()));
}

std::vector<std::string> Journal::Of(const std::string& label) const {
  std::vector<std::string> out;
  // The dot is part of the prefix, so label "a" does not pick up the lines of label "ab".
  std::string prefix = label + ".";
  for (const auto& l : lines_)
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

void RecordingBehaviour::Record(const std::string& hook) {
  // Without a journal the call is dropped, so a recorder may also run outside the fixture.
  if (journal) journal->Add(label, hook);
}

void RecordingBehaviour::OnCreate() {
  // Recorded before the callback runs, so lines that the callback causes come after this one.
  Record("OnCreate");
  if (onCreate) onCreate(*this);
}
void RecordingBehaviour::OnEnable() { Record("OnEnable"); }
void RecordingBehaviour::OnStart() {
  Record("OnStart");
  if (onStart) onStart(*this);
}
void RecordingBehaviour::OnFrame() {
  Record("OnFrame");
  if (onFrame) onFrame(*this);
}
void RecordingBehaviour::OnDisable() { Record("OnDisable"); }
void RecordingBehaviour::OnDestroy() {
  Record("OnDestroy");
  if (onDestroy) onDestroy(*this);
}
void RecordingBehaviour::OnFocus(bool focused) { Record(focused ? "OnFocus(true)" : "OnFocus(false)"); }
void RecordingBehaviour::OnPause(bool paused) { Record(paused ? "OnPause(true)" : "OnPause(false)"); }
void RecordingBehaviour::OnQuit() { Record("OnQuit"); }

void RegisterTestComponents() {
  // The registry instance outlives a single test, so the flag lets every SetUp ask for the
  // registration without repeating it.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::ComponentRegistry::Instance()
        .Register<RecordingBehaviour>("RecordingBehaviour", "Behaviour")
        .Field("label", &RecordingBehaviour::label)
        .Field("peer", &RecordingBehaviour::peer)
        .Operation("Mark", &RecordingBehaviour::Mark);
  });
}

void EngineWorld::SetUp() {
  engine::Log::SetStderr(false);
  RegisterTestComponents();
  engine::Device::ResetForTests();
  engine::Runtime::Reset();
  engine::Bundle::CloseAll(false);
  engine::TreeDump::SetOffscreenTest(nullptr);
  temp = std::make_unique<TempDir>("engine-world");
  builtinFolder = temp->Path() / "resources";
  std::filesystem::create_directories(builtinFolder);
  BundleBuilder("resources").WriteFolder(builtinFolder);
  engine::Folders::SetBuiltinResources(builtinFolder);
  engine::Resources::Reload();
  RecordingBehaviour::journal = &journal;
}

void EngineWorld::TearDown() {
  // The journal pointer is still set here, so hooks fired by the reset can be recorded. It is
  // cleared below, before the fixture's journal is destroyed.
  engine::Runtime::Reset();
  engine::Bundle::CloseAll(true);
  engine::Resources::Reload();
  engine::TreeDump::SetOffscreenTest(nullptr);
  RecordingBehaviour::journal = nullptr;
  // The folder goes last, after the bundles opened from it have been closed.
  temp.reset();
}

void EngineWorld::SetBuiltin(const BundleBuilder& content) {
  // Emptied first, so the builder's content replaces that of an earlier call and is not merged
  // with it.
  std::filesystem::remove_all(builtinFolder);
  std::filesystem::create_directories(builtinFolder);
  content.WriteFolder(builtinFolder);
  engine::Resources::Reload();
}

std::filesystem::path EngineWorld::WriteBundle(const BundleBuilder& bundle, const std::string& fileName) {
  return bundle.WriteTo(temp->Path() / fileName);
}

engine::SceneObject* EngineWorld::MakeRecorder(const std::string& name, const std::string& label,
                                               engine::SceneObject* parent) {
  auto* o = engine::SceneObject::Create(name, parent);
  o->Add<RecordingBehaviour>(label);
  return o;
}

}  // namespace testsupport
