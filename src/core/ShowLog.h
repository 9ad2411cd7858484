// An on-screen text field that scripts append lines to.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/base/Ref.h"

namespace bingo {

class ShowLog : public engine::Behaviour {
 public:
  // The first ShowLog created.
  static inline engine::Ref<ShowLog> instance;
  engine::Ref<engine::InputField> inputField;

  void ShowTextLog(const std::string& textStr);
  void OnCreate() override;
  void OnDestroy() override;
};

// Logs what the configuration tables' class registry answers for "csvItemModel".
class StringToClass : public engine::Behaviour {
 public:
  void OnStart() override;
};

}  // namespace bingo
