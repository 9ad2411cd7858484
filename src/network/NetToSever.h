// The hall connection's busy overlay: shown when a request has waited longer than
// targetNetToSeverTime for its reply, and hidden by the reply, by the server's error message, or by
// itself after 10 s. The first instance becomes Instance and survives scene loads.
#pragma once

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

class NetToSever : public engine::Behaviour {
 public:
  static inline engine::Ref<NetToSever> Instance;
  // The overlay hides itself after this long without a reply.
  static constexpr float kTimeOut = 10.0f;

  engine::Ref<engine::SceneObject> progressBg;
  float netToSeverTime = 0;
  bool startNetToSever = false;
  bool hasShowTimeOut = false;
  float targetNetToSeverTime = 0.5f;

  void BeginNetToSever();
  void EndNetToSever();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo
