// Vector2 for scripts: a value owned by Lua; arithmetic makes new values.
#include "engine/base/MathTypes.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Scripts build, change and combine two-part vectors. Operators give a new value and leave their
// operands alone, while writing x or y changes the vector in place.
void BindVector2(Bindings& b) {
  using engine::Vector2;
  // Lua calls __mul with the operands as written, so both orders are needed: Vector2(1, 2) * 3 and
  // 3 * Vector2(1, 2) give (3, 6). It passes the operand of __unm twice, hence the unused second
  // parameter.
  b.Class<Vector2>("Vector2")
      .Constructor([] { return Vector2{}; }, [](float x, float y) { return Vector2{x, y}; })
      .Property("x", &Vector2::x)
      .Property("y", &Vector2::y)
      .Meta("__add", [](const Vector2& a, const Vector2& c) { return a + c; })
      .Meta("__sub", [](const Vector2& a, const Vector2& c) { return a - c; })
      .Meta("__mul", [](const Vector2& a, float s) { return a * s; }, [](float s, const Vector2& a) { return a * s; })
      .Meta("__unm", [](const Vector2& a, const Vector2&) { return -a; })
      .Meta("__eq", [](const Vector2& a, const Vector2& c) { return a == c; })
      .Meta("__tostring", [](const Vector2& a) {
        return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")";
      });
}

}  // namespace bingo
