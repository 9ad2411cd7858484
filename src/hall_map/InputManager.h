// Pointer and touch queries for UI components and scripts: the pointer relative to the screen centre
// and in world units, the first finger not over the UI, touch events by kind, finger ids, UI hit tests
// against one canvas, per-finger over-the-UI flags, ban records for touches that began over the UI,
// and a joystick area recognised by the object tag "Joystick". All but the pointer tracking are
// static and work on process-wide records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Manager.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTester.h"

namespace bingo {

enum class TouchEvent : int32_t { Down = 0, Up = 1, Move = 2 };
enum class TouchAreaType : int32_t { Normal = 0, MoveArea = 1, RotationArea = 2, UI = 3 };

class InputManager : public Manager {
 public:
  static inline engine::Ref<InputManager> instance;
  engine::Vector2 screenPos;
  engine::Vector2 mousePos;
  float screenX = 0;
  float screenY = 0;
  float screenRate = 0;
  float speed = 0;
  engine::Ref<engine::SceneObject> testObj;
  static inline std::string MoveArea = "MoveArea";
  static inline std::string RotationArea = "RotationArea";
  static inline TouchAreaType TouchArea = TouchAreaType::Normal;
  static inline engine::Vector3 focusPos;
  // First and second finger.
  static inline std::array<TouchData, 2> IsTouchToCanvas{};
  static inline std::array<TouchData, 2> IsTouchBanRect{};
  static inline TouchData IsTouchJoystick{};
  static inline bool IsCanCameraRatote = false;

  void Init() override;
  void OnFrame() override;

  static engine::Vector3 GetTouchPosition();
  static engine::Vector3 GetTouchPosition(int32_t touchId);
  static engine::Vector3 GetTouchDeltaPosition();
  static bool GetTouchEvent(TouchEvent e, int32_t touchId);
  static int32_t GetTouchId(TouchEvent e);
  static void ResetTouchBanRect() {}
  static engine::Vector3 GetTouchPoint();
  static engine::Vector3 GetFocusPoint();
  static void IsTouchPointInCanvas(const engine::Canvas* canvas);
  // The canvas's own hits at the point, front to back.
  static std::vector<engine::HitResult> IsPointerOverUIObject(const engine::Canvas* canvas,
                                                              engine::Vector2 screenPosition);
  static void IsTouchPointInBanRect(const engine::Canvas* canvas);
  static std::string IsTouchInLimitArea(const engine::Canvas* canvas, engine::Vector2 screenPosition,
                                        const std::string& tag);
  static void TouchEndedBanRect();
  static void RelieveBan();
  static engine::Vector3 DeltaPosition();
  // Anything of any canvas at the point.
  static bool IsPointerOverUIObject(engine::Vector2 position);
  static bool IsProhibitPenetrationToGround(const engine::SceneObject* go);
  // The canvas's first hit at the point, or an empty hit.
  static engine::HitResult GetTouchRaycastResult(const engine::Canvas* canvas, engine::Vector2 screenPosition);

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo
