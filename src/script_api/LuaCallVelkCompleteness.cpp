/*
 * Keeps the list of LuaCallVelk function names and compares a Lua state with it. The list checks
 * the C++ side at compile time, because each entry takes the function's address;
 * MissingLuaCallVelkFunctions checks the script side at run time by looking up the same names. Run
 * it after the binders have been applied to the state, or functions not yet bound are reported as
 * missing.
 */
#include "script_api/LuaCallVelkCompleteness.h"

#include "script_api/LuaCallVelk.h"

namespace bingo::script_api {

// The name, after taking the C++ function's address: a name that compiled code cannot reach fails
// the build here.
#define BINGO_LUACALLVELK(fn) (static_cast<void>(&LuaCallVelk::fn), #fn)

// The comma expression drops the address and keeps the text, so the entry for GetGameId yields
// "GetGameId". Overloading a listed function makes its address ambiguous and breaks the build. The
// vector is built on the first call and lives until exit, so the returned reference stays valid.
const std::vector<std::string>& LuaCallVelkFunctionNames() {
  static const std::vector<std::string> names = {
      // Packets and local events.
      BINGO_LUACALLVELK(LuaNewPackage),
      BINGO_LUACALLVELK(LuaSendPackage),
      BINGO_LUACALLVELK(LuaPushLocalMessage),
      // Scene jumps.
      BINGO_LUACALLVELK(LoadHallScene),
      BINGO_LUACALLVELK(LoadReadyScene),
      BINGO_LUACALLVELK(JumpSceneWhenGameOver),
      BINGO_LUACALLVELK(AddEnterTheGame),
      // Windows and pop-ups.
      BINGO_LUACALLVELK(GetMidCanvasBlackBg),
      BINGO_LUACALLVELK(ShowShop),
      BINGO_LUACALLVELK(ShowReconnection),
      BINGO_LUACALLVELK(ShowPushPrefabView),
      BINGO_LUACALLVELK(ShowBoom),
      BINGO_LUACALLVELK(ShowDailyProgressWithDownAnimation),
      BINGO_LUACALLVELK(HiddenDailyProgressWithUpAnimation),
      BINGO_LUACALLVELK(AddRecommendModel),
      BINGO_LUACALLVELK(DownLoadEndWithSysId),
      BINGO_LUACALLVELK(DownLoadFail),
      BINGO_LUACALLVELK(AddComponent),
      BINGO_LUACALLVELK(MyRectangleContainsScreenPoint),
      // Scripted components.
      BINGO_LUACALLVELK(AddLuaBehaviourCustomStart),
      // Log, files and screen.
      BINGO_LUACALLVELK(DebugLog),
      BINGO_LUACALLVELK(DubugLogNowTime),
      BINGO_LUACALLVELK(GetAssetsPath),
      BINGO_LUACALLVELK(FileExists),
      BINGO_LUACALLVELK(CheckIsLiuHai),
      // Game state.
      BINGO_LUACALLVELK(GetGameStatu),
      BINGO_LUACALLVELK(GetGameId),
      BINGO_LUACALLVELK(GetGameHasStartTime),
      BINGO_LUACALLVELK(GetAllBalls),
      BINGO_LUACALLVELK(GetUserChooseCardNum),
      BINGO_LUACALLVELK(GetAllItemsID),
      BINGO_LUACALLVELK(GetBingoRank),
      BINGO_LUACALLVELK(GetLastRank),
      BINGO_LUACALLVELK(UseOneItem),
      BINGO_LUACALLVELK(IsHallEntryArrContainItem),
      BINGO_LUACALLVELK(ShowOpenHalloweenProgress),
      BINGO_LUACALLVELK(ShowHalloweenScore),
      BINGO_LUACALLVELK(AddPetToArr),
      // Time helpers.
      BINGO_LUACALLVELK(AddSecond),
      BINGO_LUACALLVELK(IsShowDailybonus),
      BINGO_LUACALLVELK(GetTimeSpanFromNowWithTime),
      BINGO_LUACALLVELK(GetHallLeftTimeStr),
      // Versions.
      BINGO_LUACALLVELK(GetAllVersionPrefabVersion),
      BINGO_LUACALLVELK(LuaGetGameVersion),
      // Sound.
      BINGO_LUACALLVELK(ADDPlayAudio),
      BINGO_LUACALLVELK(AddPlayHallAudio),
      BINGO_LUACALLVELK(LuaPlayAudioFromAssetBundle),
      // Bundle assets.
      BINGO_LUACALLVELK(GetAssetFromAB),
      BINGO_LUACALLVELK(GetItemImage),
      BINGO_LUACALLVELK(GetIconImage),
      BINGO_LUACALLVELK(GetPetImage),
      BINGO_LUACALLVELK(GetAchievementImage),
      BINGO_LUACALLVELK(GetDailychallengeImage),
      BINGO_LUACALLVELK(GetHeadKuangImage),
      BINGO_LUACALLVELK(GetVipIconImage),
      BINGO_LUACALLVELK(GetThumbnailIconImage),
      // Map points and pictures.
      BINGO_LUACALLVELK(GetPicRowsAndColumns),
      BINGO_LUACALLVELK(GetPicsArr),
      BINGO_LUACALLVELK(HandleGamePoint),
      BINGO_LUACALLVELK(RefreshHallMapPicProgressFromPlayerData),
      BINGO_LUACALLVELK(HandlePointObj),
      BINGO_LUACALLVELK(CreatePinTuImage),
      BINGO_LUACALLVELK(GetRowProgressRewardArr),
      BINGO_LUACALLVELK(GetCompleteRewardArr),
      BINGO_LUACALLVELK(GetFinshRow),
  };
  return names;
}

#undef BINGO_LUACALLVELK

namespace {

// t[name], read through the proxy's __index, which raises for a name it does not know.
int ReadMember(lua_State* L) {
  // Index 1 is the table and 2 the name. The lookup sits in a C function of its own so that
  // lua_pcall can catch the error __index raises.
  lua_getfield(L, 1, lua_tostring(L, 2));
  return 1;
}

}  // namespace

// Returns the missing names in list order, empty when all are present, and leaves the caller's
// stack as it found it.
std::vector<std::string> MissingLuaCallVelkFunctions(lua_State* L) {
  std::vector<std::string> missing;
  const int top = lua_gettop(L);
  lua_getglobal(L, "LuaCallVelk");
  // An absolute index stays right while values are pushed above it. With 3 values on entry, the
  // table is at 4, the function and its arguments fill 5 to 7, and the result lands at 5.
  const int table = lua_gettop(L);
  for (const std::string& name : LuaCallVelkFunctionNames()) {
    bool found = false;
    // Without the global table no lookup is tried, and the whole list comes back as missing.
    if (!lua_isnil(L, table)) {
      lua_pushcfunction(L, &ReadMember);
      lua_pushvalue(L, table);
      lua_pushlstring(L, name.data(), name.size());
      // The status is tested first, so an error value is never taken for a result. A field holding
      // something other than a function also counts as missing.
      found = lua_pcall(L, 2, 1, 0) == LUA_OK && lua_isfunction(L, -1);
      // Drops the single result or error value, so the stack does not grow from name to name.
      lua_settop(L, table);
    }
    if (!found) missing.push_back(name);
  }
  lua_settop(L, top);
  return missing;
}

}  // namespace bingo::script_api
