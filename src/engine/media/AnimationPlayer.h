// State-machine animation player. Clips animate no properties: a state is a clip length, a loop
// flag and timed events, and each event calls a named operation of the object's components. The
// controller's JSON format is in README.md ("Animation controllers").
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

enum class AnimParamType { Float, Int, Bool, Trigger };
enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  double defaultValue = 0;
};

struct AnimEvent {
  double time = 0;
  std::string operation;
  FieldValue argument;  // none, a string, an int64 or a double
};

struct AnimState {
  std::string name;
  double length = 1;
  bool loop = false;
  std::vector<AnimEvent> events;  // by time
};

struct AnimCondition {
  std::string parameter;
  AnimConditionMode mode = AnimConditionMode::If;
  double threshold = 0;
};

struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  bool atEnd = false;  // also waits for the end of the source clip
  std::vector<AnimCondition> conditions;
};

// The parsed controller description.
struct AnimationController {
  std::string name;
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;

  // Null with `error` set when the description is malformed (nothing is half-taken).
  static std::shared_ptr<AnimationController> Parse(const nlohmann::json& data, std::string* error = nullptr);
  const AnimState* FindState(std::string_view name) const;
  const AnimParameter* FindParameter(std::string_view name) const;
};

class AnimationPlayer : public Component {
 public:
  std::shared_ptr<AnimationControllerAsset> Controller() const { return asset_; }
  // A malformed controller is logged and the player keeps the one it had.
  bool SetController(std::shared_ptr<AnimationControllerAsset> asset);

  void SetFloat(const std::string& name, float value);
  void SetInt(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  float GetFloat(const std::string& name) const;
  int GetInt(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  // Jumps to the state's start; an unknown state is logged.
  void Play(std::string state);
  // Empty before the first step and without a controller.
  const std::string& CurrentState() const { return current_; }
  // Seconds into the current state's clip (loops included).
  double StateTime() const { return time_; }

  std::string Describe() const override;
  void OnCreate() override;

  void Advance(double dt);
  static void StepAll();

 private:
  double* Param(const std::string& name, const char* what);
  void Enter(const std::string& state);
  bool Holds(const AnimCondition& c) const;
  void FireEvent(const AnimEvent& e);

  std::shared_ptr<AnimationControllerAsset> asset_;
  std::shared_ptr<AnimationController> controller_;
  std::map<std::string, double, std::less<>> values_;
  std::string current_;
  double time_ = 0;
  bool fresh_ = false;  // entered and not advanced yet: events at 0 are still due
};

void RegisterAnimationTypes();

}  // namespace engine
