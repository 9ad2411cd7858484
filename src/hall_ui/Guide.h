// The two components on the guide mask: Guide places and sizes the round hole over the target (the
// material parameters "_Center" and "_Silder" of the mask image), MyPassEvent lets a tap on the target
// through the mask and swallows every other.
#pragma once

#include <array>
#include <memory>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEvents.h"

namespace bingo {

class Guide : public engine::Behaviour {
 public:
  static constexpr float kSmoothTime = 0.3f;

  engine::Ref<engine::SceneObject> target;
  engine::Vector4 center{};
  std::shared_ptr<engine::Material> material;
  // The hole's final radius: worked out on the first showing while 0, then kept.
  float diameter = 0;
  float current = 0;
  float screenW = 0;
  float screenH = 0;
  float widScale = 0;
  std::array<engine::Vector3, 4> corners{};
  float yVelocity = 0;

  // Each time the mask becomes active: the hole's centre on the target, wide enough to uncover the
  // whole canvas.
  void OnEnable() override;
  // The hole closes onto the target.
  void OnFrame() override;

  static void Register();
};

class MyPassEvent : public engine::Component, public engine::PointerHandler {
 public:
  uint32_t HandledKinds() const override {
    return engine::KindBit(engine::PointerKind::Down) | engine::KindBit(engine::PointerKind::Up) |
           engine::KindBit(engine::PointerKind::Click);
  }
  void OnPointerDown(engine::PointerEventData& data) override { Forward(engine::PointerKind::Down, data); }
  void OnPointerUp(engine::PointerEventData& data) override { Forward(engine::PointerKind::Up, data); }
  void OnPointerClick(engine::PointerEventData& data) override { Forward(engine::PointerKind::Click, data); }

  static void Register();

 private:
  void Forward(engine::PointerKind kind, engine::PointerEventData& data);
};

}  // namespace bingo
