// GameManager for scripts: the root object's fields (statics on the class table, round fields on the
// instance), the network state enumeration, and its queries, small operations, storage paths, file
// writes and pop-up loaders. Operations that are routines start on the root object.
#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "core/bind/CoreBindings.h"
#include "engine/scene/Bundle.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Scripts meet this name twice: here as the enumeration with its named values, and in
// BindGameManagerRoot as GameManager's static field, which holds a current value. The rows pair
// text with the C++ enumerators, so renumbering them needs no change here, but a new enumerator
// needs its own row before scripts can use it by name.
void BindGameNetStatu(Bindings& b) {
  b.Enum<GameNetStatu>("GameNetStatu", {
                                           {"NetOk", GameNetStatu::NetOk},
                                           {"CorvaneNetDisconnection", GameNetStatu::CorvaneNetDisconnection},
                                           {"HeartNetBad", GameNetStatu::HeartNetBad},
                                           {"HeartNetDisconnection", GameNetStatu::HeartNetDisconnection},
                                       });
}

// The game-scene bundle as scripts hold it: its name, and whether it is still open.
void BindBundle(Bindings& b) {
  // No constructor is bound, unlike Helper's, so scripts work with bundles they are handed, such
  // as GameManager's GameSceneAB. Name and IsClosed are given a getter alone; from this class a
  // script changes the bundle's state through Close, whose flag is passed on as it stands.
  b.Class<engine::Bundle>("Bundle")
      .ReadOnly("Name", [](engine::Bundle& ab) { return ab.Name(); })
      .ReadOnly("IsClosed", [](engine::Bundle& ab) { return ab.IsClosed(); })
      .Method("Close", [](engine::Bundle& ab, bool releaseAssets) { ab.Close(releaseAssets); });
}

// Members that are routines are wrapped: Close, and startGame where it is bound, build the routine
// and hand it to StartRoutine on the same object. The wrapper returns nothing, so a script gets
// neither a result nor a sign that the routine has ended. startGame exists only in builds that
// define BINGO_DEV_TOOLS, so shipped scripts must not count on it.
void BindGameManagerRoot(Bindings& b) {
  using GM = GameManager;
  // Three forms of binding are mixed here. StaticField takes the address of a process-wide
  // variable, and Property takes a member pointer and so needs an instance. StaticProperty gets a
  // getter and no setter, which keeps LuaGCInterval and bInit from being assigned by scripts.
  // Moving one of these two to StaticField would drop that rule.
  b.Class<GM, engine::Behaviour>("GameManager")
      // Process-wide fields.
      .StaticField("HostUrl", &GM::HostUrl)
      .StaticField("channel", &GM::channel)
      .StaticField("GameNetStatu", &GM::GameNetStatu)
      .StaticField("hasInitGame", &GM::hasInitGame)
      .StaticField("NetHasDisreconnecFromCorvane", &GM::NetHasDisreconnecFromCorvane)
      .StaticField("hallHolidayId", &GM::hallHolidayId)
      .StaticField("isDiscountMallOpen", &GM::isDiscountMallOpen)
      .StaticField("discountMallOpenTime", &GM::discountMallOpenTime)
      .StaticField("ApkBuildVersionCode", &GM::ApkBuildVersionCode)
      .StaticField("lastLuaGCTime", &GM::lastLuaGCTime)
      .StaticProperty("LuaGCInterval", [] { return GM::LuaGCInterval; })
      .StaticField("IsEidtModel", &GM::IsEidtModel)
      .StaticField("hallEntryIdArr", &GM::hallEntryIdArr)
      .StaticField("hallEntryModelArr", &GM::hallEntryModelArr)
      .StaticField("hallLimitedTimeActiveDic", &GM::hallLimitedTimeActiveDic)
      .StaticField("consumeArr", &GM::consumeArr)
      .StaticField("hasRequestPushToken", &GM::hasRequestPushToken)
      .StaticProperty("bInit", [] { return GM::bInit; })
      // Round fields and script slots of the root object.
      .Property("readyCounyDownNum", &GM::readyCounyDownNum)
      .Property("ballArr", &GM::ballArr)
      .Property("gameStatu", &GM::gameStatu)
      .Property("lastBingoNum", &GM::lastBingoNum)
      .Property("peopleNum", &GM::peopleNum)
      .Property("cardNum", &GM::cardNum)
      .Property("gameHasStartTime", &GM::gameHasStartTime)
      .Property("clickGameAndGetRoomTime", &GM::clickGameAndGetRoomTime)
      .Property("RoundSrartWaitTime", &GM::RoundSrartWaitTime)
      .Property("GameStartTime", &GM::GameStartTime)
      .Property("TenBallPassTime", &GM::TenBallPassTime)
      .Property("RoundEndTime", &GM::RoundEndTime)
      .Property("userListArr", &GM::userListArr)
      .Property("TouristFaceBookLoginSuccessCallBack", &GM::TouristFaceBookLoginSuccessCallBack)
      .Property("GameSceneAB", &GM::GameSceneAB)
      .Property("hasPushGameScene", &GM::hasPushGameScene)
      .Property("hasGetDataFor401", &GM::hasGetDataFor401)
      .Property("isTestFriendModel", &GM::isTestFriendModel)
      // Queries and small operations.
      .Method("RefreshPlayerInfo", &GM::RefreshPlayerInfo)
      .Method("WaitAndDoSthWithStartCoroutine", [](GM& gm, float waitTime, std::function<void()> action) {
        // The lambda owns its copy of the action and moves it on, which spares a second copy of
        // whatever the std::function holds. After this line the local action must not be used
        // again.
        gm.WaitAndDoSthWithStartCoroutine(waitTime, std::move(action));
      })
      .Method("GetHallEntryModelCountDownTimeWithId", &GM::GetHallEntryModelCountDownTimeWithId)
      .Method("GetNumWhichGamePointGetAllPic", &GM::GetNumWhichGamePointGetAllPic)
      .Method("Close", [](GM& gm) { gm.StartRoutine(gm.Close()); })
      .Method("InitGame", &GM::InitGame)
#if defined(BINGO_DEV_TOOLS)
      .Method("startGame", [](GM& gm) { gm.StartRoutine(gm.startGame()); })
#endif
      // Storage paths and files.
      .Static("GetPersistentDataPath", [](std::string path) { return GM::GetPersistentDataPath(path); })
      .Static("GetPersistentDataPathWithOutFile",
              [](std::string path) { return GM::GetPersistentDataPathWithOutFile(path); })
      .Static("GetStreamingAssetsPath", [](std::string path) { return GM::GetStreamingAssetsPath(path); })
      .Static("GetPERSISTENT_PATH_DATABASE", [] { return GM::GetPERSISTENT_PATH_DATABASE(); })
      .Static("GetPlatformName", [] { return GM::GetPlatformName(); })
      .Method("CreateFile", [](GM& gm, std::string path, std::string name, const ByteArray& info,
                               bool deleteOld) { gm.CreateFile(path, name, info, deleteOld); })
      .Method("DeleteFile", [](GM& gm, std::string path, std::string name) { gm.DeleteFile(path, name); })
      .Method("DeleteLocalNextVersionImage", &GM::DeleteLocalNextVersionImage)
      // Pop-up loaders.
      .Method("ShowPrefabClick", [](GM& gm, int32_t abName, std::string localPath, std::string prefabName) {
        // Scripts pass the ABName as a plain int32_t, and the cast does not check it, so the
        // caller must give the number of an existing enumerator. Renumbering ABName changes the
        // meaning of numbers already written in scripts.
        gm.ShowPrefabClick(static_cast<ABName>(abName), localPath, prefabName);
      })
      .Method("ShowPet", &GM::ShowPet)
      .Method("ShowIconAnimationWithBigMapModel",
              [](GM& gm, std::shared_ptr<BigMapModel> model, engine::SceneObject* pointObj, std::string name) {
                // The shared_ptr is taken by value, so the model stays alive at least until this
                // call returns, even if the script lets go of it. The scene object comes as a raw
                // pointer, which carries no ownership.
                gm.ShowIconAnimationWithBigMapModel(model, pointObj, name);
              })
      .Static("HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild",
              [] { GM::HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild(); });
}

}  // namespace bingo
