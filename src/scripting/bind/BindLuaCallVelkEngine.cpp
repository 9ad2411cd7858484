// LuaCallVelk's engine-only operations: components by name, the rect test, the log, the data folders
// and the screen.
#include "scripting/LuaCallVelkEngine.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

// Forwards engine helpers to scripts through thin wrappers that add no checks of their own. The
// wrappers for AddComponent, DebugLog and DubugLogNowTime return nothing, so a script gets no
// result from them.
void BindLuaCallVelkEngine(Bindings& b) {
  // Other binders open this same table name to add their functions, so the names chosen here share
  // one namespace with theirs.
  b.Table("LuaCallVelk")
      .Function("AddComponent", [](engine::SceneObject* obj, std::string name) { LuaCallVelk::AddComponent(obj, name); })
      .Function("MyRectangleContainsScreenPoint", [](engine::SceneObject* image, engine::SceneObject* pos) {
        return LuaCallVelk::MyRectangleContainsScreenPoint(image, pos);
      })
      .Function("DebugLog", [](std::string str) { LuaCallVelk::DebugLog(str); })
      .Function("DubugLogNowTime", [](std::string fileName, std::string functionName, int32_t lineNumber) {
        LuaCallVelk::DubugLogNowTime(fileName, functionName, lineNumber);
      })
      .Function("GetAssetsPath", [] { return LuaCallVelk::GetAssetsPath(); })
      .Function("FileExists", [](std::string path) { return LuaCallVelk::FileExists(path); })
      .Function("CheckIsLiuHai", [] { return LuaCallVelk::CheckIsLiuHai(); });
}

}  // namespace bingo::bind
