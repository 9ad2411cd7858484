// Vector3 for scripts: a value owned by Lua; arithmetic makes new values.
#include "engine/base/MathTypes.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// The three-part counterpart of the Vector2 binding, with the same operators and the same split:
// arithmetic returns a new value, and assigning x, y or z alters the existing one.
void BindVector3(Bindings& b) {
  using engine::Vector3;
  // Two numbers are enough and leave z at 0, so Vector3(1, 2) equals Vector3(1, 2, 0).
  // Multiplication takes a vector and a number in either order; no form takes two vectors.
  b.Class<Vector3>("Vector3")
      .Constructor([] { return Vector3{}; }, [](float x, float y) { return Vector3{x, y, 0}; },
                   [](float x, float y, float z) { return Vector3{x, y, z}; })
      .Property("x", &Vector3::x)
      .Property("y", &Vector3::y)
      .Property("z", &Vector3::z)
      .Meta("__add", [](const Vector3& a, const Vector3& c) { return a + c; })
      .Meta("__sub", [](const Vector3& a, const Vector3& c) { return a - c; })
      .Meta("__mul", [](const Vector3& a, float s) { return a * s; }, [](float s, const Vector3& a) { return a * s; })
      .Meta("__unm", [](const Vector3& a, const Vector3&) { return -a; })
      .Meta("__eq", [](const Vector3& a, const Vector3& c) { return a == c; })
      .Meta("__tostring", [](const Vector3& a) {
        // std::to_string prints six decimals, so Vector3(1, 2) reads "(1.000000, 2.000000,
        // 0.000000)" and a part as small as 0.0000001 shows as zero. Compare vectors with ==, not
        // by this text.
        return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) + ")";
      });
}

}  // namespace bingo
