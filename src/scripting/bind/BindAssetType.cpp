// The engine's asset kinds under the name the scripts use; the integers are fixed.
#include "engine/scene/Assets.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Each number comes from its AssetKind enumerator, not from its place in this list. Rows can
// therefore be reordered freely, but renumbering the enum changes the values scripts see here and
// in the kind property of Asset, which casts the same enum to int.
void BindAssetType(Bindings& b) {
  using engine::AssetKind;
  b.Enum<AssetKind>("AssetType", {{"Template", AssetKind::Template},
                                  {"Scene", AssetKind::Scene},
                                  {"Sprite", AssetKind::Sprite},
                                  {"Texture", AssetKind::Texture},
                                  {"Audio", AssetKind::Audio},
                                  {"Text", AssetKind::Text},
                                  {"Material", AssetKind::Material},
                                  {"Animation", AssetKind::Animation},
                                  {"Font", AssetKind::Font},
                                  {"Manifest", AssetKind::Manifest}});
}

}  // namespace bingo
