// Scene switches. A scene is looked up in the built-in resources first, then in the open bundles in
// the order they were opened; the old scene's objects are destroyed and the survivors kept.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneAsset;

// A background scene load: prepared in a later frame (progress 0.9), activated at the end of a frame
// in which it is prepared and allowed; progress 1 and IsDone() after activation.
class SceneLoad {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  // True when the scene was not found; IsDone() is then true at once and nothing switches.
  bool Failed() const { return failed_; }
  const std::string& Name() const { return name_; }
  void AllowActivation() { allowed_ = true; }
  bool ActivationAllowed() const { return allowed_; }

 private:
  friend class Scenes;
  friend struct SceneRequests;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool allowed_ = true;
  bool prepared_ = false;
  long long readyFrame_ = 0;
  long long startFrame_ = 0;
  std::shared_ptr<void> prebuilt_;
};

class Scenes {
 public:
  // Switches at the end of the current frame; the last request in a frame wins. False (logged) when
  // no scene of that name is found; nothing changes then.
  static bool Load(std::string_view name);
  static std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name, bool holdActivation = false);
  static const std::string& CurrentName();
  // Built-in resources first, then open bundles in opening order; null when none has it.
  static std::shared_ptr<SceneAsset> Find(std::string_view name);

  static int AddActivatedListener(std::function<void(const std::string&)> listener);
  static void RemoveActivatedListener(int id);

  // Frames a background load takes to prepare (1 by default; tests set more).
  static void SetPreparationFrames(int frames);
};

}  // namespace engine
