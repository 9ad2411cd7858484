// InputManager: the touch helper, its records (live) and its two enumerations. Canvases reach it as
// component handles (Get("Canvas")).
#include <array>
#include <memory>
#include <vector>

#include "engine/ui/Canvas.h"
#include "hall_map/InputManager.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

namespace {

// Turns a script's generic component handle into a Canvas. Null stays null and is passed on, so
// each InputManager function decides what no canvas means. A component of another type throws
// instead: a Text given to IsTouchInLimitArea is reported with "InputManager.IsTouchInLimitArea:"
// and its type name.
const engine::Canvas* AsCanvas(engine::Component* c, const char* operation) {
  auto* canvas = dynamic_cast<engine::Canvas*>(c);
  // Testing c as well tells a wrong type from a null argument, since dynamic_cast gives null for
  // both.
  if (c && !canvas) bridge::ThrowArg(std::string("InputManager.") + operation + ": " + c->TypeName() + " is no Canvas");
  return canvas;
}

// The process-wide records themselves: they live for the whole run.
std::vector<std::shared_ptr<TouchData>> Live(std::array<TouchData, 2>& records) {
  // Wraps the static records without owning them. The empty deleter is essential: the default one
  // would call delete on an element of a static array when a script lets go of its handle. Writes
  // through these pointers change the record that InputManager itself uses, and the index stays
  // the same as in the array.
  std::vector<std::shared_ptr<TouchData>> out;
  for (auto& r : records) out.emplace_back(&r, [](TouchData*) {});
  return out;
}

// Gives each hit its own shared copy, in the same order, so a script may keep one after the source
// vector is gone. No hits give an empty list, not null.
std::vector<std::shared_ptr<engine::HitResult>> Copies(const std::vector<engine::HitResult>& hits) {
  std::vector<std::shared_ptr<engine::HitResult>> out;
  for (const auto& h : hits) out.push_back(std::make_shared<engine::HitResult>(h));
  return out;
}

}  // namespace

void BindInputManager(Bindings& b) {
  using C = InputManager;
  b.Enum<TouchEvent>("TouchEvent", {{"Down", TouchEvent::Down}, {"Up", TouchEvent::Up}, {"Move", TouchEvent::Move}});
  b.Enum<TouchAreaType>("TouchAreaType", {{"Normal", TouchAreaType::Normal},
                                          {"MoveArea", TouchAreaType::MoveArea},
                                          {"RotationArea", TouchAreaType::RotationArea},
                                          {"UI", TouchAreaType::UI}});
  // StaticField binds the address of a static member, while the touch records go through
  // StaticProperty getters that build fresh non-owning pointers at each read. Functions that take
  // a canvas are wrapped so that AsCanvas checks the handle before InputManager sees it.
  b.Class<C, engine::Behaviour>("InputManager")
      .StaticProperty("instance", [] { return C::instance; })
      .Property("screenPos", &C::screenPos)
      .Property("mousePos", &C::mousePos)
      .Property("screenX", &C::screenX)
      .Property("screenY", &C::screenY)
      .Property("screenRate", &C::screenRate)
      .Property("speed", &C::speed)
      .Property("testObj", &C::testObj)
      .Method("Init", &C::Init)
      .StaticField("MoveArea", &C::MoveArea)
      .StaticField("RotationArea", &C::RotationArea)
      .StaticField("TouchArea", &C::TouchArea)
      .StaticField("focusPos", &C::focusPos)
      .StaticProperty("IsTouchToCanvas", [] { return Live(C::IsTouchToCanvas); })
      .StaticProperty("IsTouchBanRect", [] { return Live(C::IsTouchBanRect); })
      .StaticProperty("IsTouchJoystick", [] { return std::shared_ptr<TouchData>(&C::IsTouchJoystick, [](TouchData*) {}); })
      .StaticField("IsCanCameraRatote", &C::IsCanCameraRatote)
      .StaticOverloads("GetTouchPosition", [] { return C::GetTouchPosition(); },
                       [](int32_t touchId) { return C::GetTouchPosition(touchId); })
      .Static("GetTouchDeltaPosition", &C::GetTouchDeltaPosition)
      .Static("GetTouchEvent", &C::GetTouchEvent)
      .Static("GetTouchId", &C::GetTouchId)
      .Static("ResetTouchBanRect", &C::ResetTouchBanRect)
      .Static("GetTouchPoint", &C::GetTouchPoint)
      .Static("GetFocusPoint", &C::GetFocusPoint)
      .Static("IsTouchPointInCanvas",
              [](engine::Component* canvas) { C::IsTouchPointInCanvas(AsCanvas(canvas, "IsTouchPointInCanvas")); })
      .StaticOverloads(
          "IsPointerOverUIObject",
          [](engine::Component* canvas, engine::Vector2 pos) {
            // Only this overload yields a list of hits; the one that takes just a position hands
            // back InputManager's own result unchanged.
            return Copies(C::IsPointerOverUIObject(AsCanvas(canvas, "IsPointerOverUIObject"), pos));
          },
          [](engine::Vector2 pos) { return C::IsPointerOverUIObject(pos); })
      .Static("IsTouchPointInBanRect",
              [](engine::Component* canvas) { C::IsTouchPointInBanRect(AsCanvas(canvas, "IsTouchPointInBanRect")); })
      .Static("IsTouchInLimitArea",
              [](engine::Component* canvas, engine::Vector2 pos, std::string tag) {
                // The name passed to AsCanvas serves the error text alone, so it should match the
                // bound name.
                return C::IsTouchInLimitArea(AsCanvas(canvas, "IsTouchInLimitArea"), pos, tag);
              })
      .Static("TouchEndedBanRect", &C::TouchEndedBanRect)
      .Static("RelieveBan", &C::RelieveBan)
      .Static("DeltaPosition", &C::DeltaPosition)
      .Static("IsProhibitPenetrationToGround", [](engine::SceneObject* go) { return C::IsProhibitPenetrationToGround(go); })
      .Static("GetTouchRaycastResult", [](engine::Component* canvas, engine::Vector2 pos) {
        return C::GetTouchRaycastResult(AsCanvas(canvas, "GetTouchRaycastResult"), pos);
      });
}

}  // namespace bingo::bind
