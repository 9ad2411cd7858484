// The script API's operations that need only the engine's services: adding a component by class
// name, a point-in-rect test, the log, the persistent data folder, a file test and the tall-screen
// test. Compiled code calls them by these names too.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/SceneObject.h"

namespace bingo::LuaCallVelk {

// Adds a component of a class the component registry lists (the classes scripts may add); "UiRect"
// gives obj a UI rect. Any other name adds nothing and logs one warning naming it.
void AddComponent(engine::SceneObject* obj, const std::string& ComponentStr);
// Whether the x and y of Pos's world position, taken as a screen point, lie inside Image's UI rect
// (edges included), tested without a camera.
bool MyRectangleContainsScreenPoint(engine::SceneObject* Image, engine::SceneObject* Pos);

void DebugLog(const std::string& str);
// "文件:{0} -方法:{1}-  第{2}行： {3}" with the local time of day as {3}.
void DubugLogNowTime(const std::string& fileName, const std::string& functionName, int32_t lineNumber);
// The persistent data folder, without a trailing "/".
std::string GetAssetsPath();
// Whether a regular file exists at path. Only paths inside the persistent data folder or the read-only
// data folder are answered (after normalisation); any other gives false with one warning.
bool FileExists(const std::string& path);
// The screen's width over its height, in double precision, is at least 2.0.
bool CheckIsLiuHai();

}  // namespace bingo::LuaCallVelk
