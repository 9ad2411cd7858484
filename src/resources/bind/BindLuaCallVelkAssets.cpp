// LuaCallVelk's bundle-asset getters for scripts. The asset comes back as the class of its kind, so a
// template can be instantiated and a sprite put on an image.
#include <mutex>

#include "engine/base/Log.h"
#include "resources/LuaCallVelkAssets.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Adds functions to the LuaCallVelk table. GetAssetFromAB takes the asset kind from the script;
// the image getters need a name alone, and GetThumbnailIconImage a game id besides.
void BindLuaCallVelkAssets(Bindings& b) {
  namespace api = LuaCallVelk;
  b.Table("LuaCallVelk")
      .Function("GetAssetFromAB",
                [](std::string path, std::string assetName, int type, int32_t gameId, bool isMoreDic) {
                  // Scripts pass the kind as a plain number. One that matches no kind gives an
                  // empty result here and becomes a script error that quotes the number, before
                  // any bundle is asked for.
                  auto kind = engine::AssetKindFromInt(type);
                  if (!kind) throw ScriptError("GetAssetFromAB: unknown AssetType " + std::to_string(type));
                  // The kind is known at run time alone, so the result is wrapped in AnyAsset
                  // instead of one fixed asset type.
                  return AnyAsset{api::GetAssetFromAB(path, assetName, *kind, gameId, isMoreDic)};
                })
      .Function("GetItemImage", [](std::string name) { return api::GetItemImage(name); })
      .Function("GetIconImage", [](std::string name) { return api::GetIconImage(name); })
      .Function("GetPetImage", [](std::string name) { return api::GetPetImage(name); })
      .Function("GetAchievementImage", [](std::string name) { return api::GetAchievementImage(name); })
      .Function("GetDailychallengeImage", [](std::string name) { return api::GetDailychallengeImage(name); })
      .Function("GetHeadKuangImage", [](std::string name) { return api::GetHeadKuangImage(name); })
      .Function("GetVipIconImage", [](std::string name) { return api::GetVipIconImage(name); })
      .Function("GetThumbnailIconImage",
                [](std::string name, int32_t gameid) { return api::GetThumbnailIconImage(name, gameid); });
}

void RegisterResourcesBindings() {
  // Repeated calls do nothing after the first success, and a second thread waits for the first to
  // finish. If the block throws, the flag stays unset and the next call starts it again from the
  // top.
  static std::once_flag once;
  std::call_once(once, [] {
    // Engine classes go in first, because the component classes below name engine::Behaviour as
    // their base.
    RegisterEngineBindings();
    Bindings::Add("ABName", &BindABName);
    // The entry name differs from the table it fills, which is LuaCallVelk.
    Bindings::Add("LuaCallVelk.assets", &BindLuaCallVelkAssets);
    Bindings::Add("CheckPointType", &BindCheckPointType);
    Bindings::Add("DownLoadModelType", &BindDownLoadModelType);
    Bindings::Add("CheckPointManager", &BindCheckPointManager);
    Bindings::Add("CheckActiveManager", &BindCheckActiveManager);
    Bindings::Add("DownLoadManager", &BindDownLoadManager);
    Bindings::Add("QuilHotfix", &BindQuilHotfix);
    Bindings::Add("ShowNextVersion", &BindShowNextVersion);
    Bindings::Add("MyLoadQuene", &BindMyLoadQuene);
    Bindings::Add("LoadAssetBundle2", &BindLoadAssetBundle2);
    Bindings::Add("GoToGoogleUpdate", &BindGoToGoogleUpdate);
  });
}

}  // namespace bingo
