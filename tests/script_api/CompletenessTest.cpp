// Every function of the script API is a function in the scripts' LuaCallVelk table (and, through the
// umbrella header, in compiled code: the name list does not build otherwise), and the hall session's
// hooks into the script API are filled by the layers' start-up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "network/UiHooks.h"
#include "script_api/LuaCallVelkCompleteness.h"
#include "script_api/ScriptApiWorld.h"

namespace {

using namespace bingo;

class Completeness : public scriptapitest::ScriptApiWorld {};

TEST_F(Completeness, EveryScriptApiFunctionIsInTheScriptsTable) {
  const auto& names = script_api::LuaCallVelkFunctionNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name listed twice";
  EXPECT_EQ(script_api::MissingLuaCallVelkFunctions(ScriptEnv::Shared().L()), std::vector<std::string>{});
}

TEST_F(Completeness, AnAbsentFunctionIsReportedByName) {
  Run("LuaCallVelk = { LuaNewPackage = function() end }");
  const auto missing = script_api::MissingLuaCallVelkFunctions(ScriptEnv::Shared().L());
  EXPECT_EQ(missing.size(), script_api::LuaCallVelkFunctionNames().size() - 1);
  EXPECT_EQ(missing.front(), "LuaSendPackage");
}

TEST_F(Completeness, TheHallSessionsHooksIntoTheScriptApiAreFilled) {
  // The scene jumps of the disconnect and reconnection dialogs reach the root layer's functions.
  log.Clear();
  UiHooks::LoadReadyScene();
  UiHooks::LoadHallScene();
  // The banner layer of the world fills its own.
  UiHooks::ShowDailyProgressWithDownAnimation();
  // The account record's recommendation reaches the recommend windows (an absent row opens nothing).
  UiHooks::AddRecommendModel(nullptr);
  EXPECT_EQ(log.Count("nothing registered"), 0) << "a hook still waits for its function";
}

}  // namespace
