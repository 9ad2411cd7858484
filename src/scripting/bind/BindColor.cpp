// Color for scripts: a value owned by Lua; channels are not clamped, as on the engine side.
#include "engine/base/MathTypes.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Makes Color usable as a Lua value with constructors, channel access, arithmetic, equality and
// text. Each arithmetic handler builds a fresh Color and leaves its operands alone.
void BindColor(Bindings& b) {
  using engine::Color;
  // Alpha takes part in all the arithmetic: adding two opaque colors gives alpha 2. __mul needs
  // both forms because Lua passes operands in written order, so c * 2 and 2 * c arrive
  // differently.
  b.Class<Color>("Color")
      .Constructor([] { return Color{}; }, [](float r, float g, float c) { return Color{r, g, c, 1}; },
                   [](float r, float g, float c, float a) { return Color{r, g, c, a}; })
      .Property("r", &Color::r)
      .Property("g", &Color::g)
      .Property("b", &Color::b)
      .Property("a", &Color::a)
      .Meta("__add", [](const Color& x, const Color& y) { return Color{x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; })
      .Meta("__sub", [](const Color& x, const Color& y) { return Color{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; })
      .Meta("__mul", [](const Color& x, float s) { return Color{x.r * s, x.g * s, x.b * s, x.a * s}; },
            [](float s, const Color& x) { return Color{x.r * s, x.g * s, x.b * s, x.a * s}; })
      .Meta("__eq", [](const Color& x, const Color& y) { return x == y; })
      .Meta("__tostring", [](const Color& x) {
        // std::to_string prints six decimals, so a red of 0.5 reads 0.500000.
        return "RGBA(" + std::to_string(x.r) + ", " + std::to_string(x.g) + ", " + std::to_string(x.b) + ", " +
               std::to_string(x.a) + ")";
      });
}

}  // namespace bingo
