// The engine world for tests: the runtime reset to a virtual clock at 30 frames per second, an
// empty built-in resources folder of its own, log capture, and a behaviour that records its
// lifecycle calls into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/BundleBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace testsupport {

// "<label>.<Hook>@<frame>" lines, in call order.
class Journal {
 public:
  void Add(const std::string& label, const std::string& hook);
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines of one label, without the label: "OnCreate@0".
  std::vector<std::string> Of(const std::string& label) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// Records every hook with the frame it ran in. Registered as "RecordingBehaviour" with the fields
// "label" (string) and "peer" (object ref), and the named operation "Mark" (adds "Mark").
class RecordingBehaviour : public engine::Behaviour {
 public:
  static Journal* journal;  // shared by all recorders; EngineWorld points it at its own
  RecordingBehaviour() = default;
  explicit RecordingBehaviour(std::string l) : label(std::move(l)) {}
  std::string label = "rec";
  engine::Ref<engine::SceneObject> peer;
  // Called (after recording) from the hook of that name, when set.
  std::function<void(RecordingBehaviour&)> onCreate, onStart, onFrame, onDestroy;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFocus(bool focused) override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void Mark() { Record("Mark"); }
  void Record(const std::string& hook);
};

// Registers the test components once per process.
void RegisterTestComponents();

class EngineWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rewrites the built-in resources folder with the builder's content.
  void SetBuiltin(const BundleBuilder& content);
  // Writes the bundle into the temporary folder and returns its path.
  std::filesystem::path WriteBundle(const BundleBuilder& bundle, const std::string& fileName);

  engine::SceneObject* MakeRecorder(const std::string& name, const std::string& label,
                                    engine::SceneObject* parent = nullptr);
  std::vector<std::string> Lines() const { return journal.Lines(); }

  std::unique_ptr<TempDir> temp;
  std::filesystem::path builtinFolder;
  Journal journal;
  LogCapture log;
};

}  // namespace testsupport
