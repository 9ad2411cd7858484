// Assets that scripts take from bundles: shared-owned, so an asset a script holds outlives its bundle.
#include "engine/scene/Assets.h"
#include "engine/scene/Template.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Every property here is a getter without a setter, so scripts can inspect an asset but cannot
// assign to its properties.
void BindAssets(Bindings& b) {
  using namespace engine;
  b.Class<Asset>("Asset")
      .ReadOnly("name", [](Asset& a) { return a.name; })
      .ReadOnly("kind", [](Asset& a) { return static_cast<int>(a.Kind()); });
  // A sprite's width and height come from NativeSize, not from the fields of its texture, so the
  // two pairs need not agree.
  b.Class<Sprite, Asset>("Sprite")
      .ReadOnly("name", [](Sprite& s) { return s.name; })
      .ReadOnly("width", [](Sprite& s) { return s.NativeSize().x; })
      .ReadOnly("height", [](Sprite& s) { return s.NativeSize().y; })
      .ReadOnly("texture", [](Sprite& s) { return s.texture; });
  b.Class<Texture, Asset>("Texture")
      .ReadOnly("name", [](Texture& t) { return t.name; })
      .ReadOnly("width", [](Texture& t) { return t.width; })
      .ReadOnly("height", [](Texture& t) { return t.height; });
  b.Class<TemplateAsset, Asset>("TemplateAsset").ReadOnly("name", [](TemplateAsset& t) { return t.name; });
  // Reading bytes builds a new ByteArray each time. Writes to it do not reach the asset, and a
  // loop over the data should keep the array in a local variable.
  b.Class<TextAsset, Asset>("TextAsset")
      .ReadOnly("name", [](TextAsset& t) { return t.name; })
      .ReadOnly("text", [](TextAsset& t) { return t.text; })
      .ReadOnly("bytes", [](TextAsset& t) { return ByteArray(t.bytes.begin(), t.bytes.end()); });
  b.Class<AudioClip, Asset>("AudioClip")
      .ReadOnly("name", [](AudioClip& c) { return c.name; })
      .ReadOnly("length", [](AudioClip& c) { return c.length; });
}

}  // namespace bingo
