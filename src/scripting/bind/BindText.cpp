// Text for scripts: its string, colour (from Graphic) and font size.
#include "engine/ui/Text.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindText(Bindings& b) {
  using engine::Text;
  b.Class<Text, engine::Graphic>("Text")
      .Property("text", [](Text& t) { return t.GetText(); }, [](Text& t, std::string s) { t.SetText(std::move(s)); })
      .Property("fontSize", &Text::fontSize);
}

}  // namespace bingo
