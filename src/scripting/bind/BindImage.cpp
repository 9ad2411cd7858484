// Image for scripts: sprite, colour, fill amount and native size.
#include "engine/ui/UiImage.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindImage(Bindings& b) {
  using engine::Image;
  b.Class<Image, engine::Graphic>("Image")
      .Property("sprite", [](Image& i) { return i.GetSprite(); },
                [](Image& i, std::shared_ptr<engine::Sprite> s) { i.SetSprite(std::move(s)); })
      .Property("fillAmount", [](Image& i) { return i.FillAmount(); }, [](Image& i, float f) { i.SetFillAmount(f); })
      .Method("SetNativeSize", [](Image& i) { i.SetNativeSize(); });
}

}  // namespace bingo
