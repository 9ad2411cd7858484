// The process-wide cache of open bundles: the fixed shared bundles by ABName, other shared bundles by
// path, and each level's bundles by level id and path, so that leaving a level closes them together.
// Screens consult it before opening a bundle file and save what they open. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Bundle.h"
#include "resources/ABName.h"

namespace bingo {

struct ABManager {
  using AB = std::shared_ptr<engine::Bundle>;

  static inline std::map<ABName, AB> dict;
  static inline std::map<std::string, AB, std::less<>> addMoreDic;
  static inline std::map<int32_t, std::map<std::string, AB, std::less<>>> gameResDic;

  // Paths compare letter for letter, case and ending included.
  static ABName GetABNameFromABPath(std::string_view abPathName);

  // A name or path already cached keeps its first bundle. A null bundle is never cached.
  static void SaveAB(ABName abName, AB ab);
  static void SaveAddMoreAB(const std::string& abPathName, AB ab);
  // A fixed path goes to dict under its name, never under the level.
  static void SaveGameResABWithLocalPath(int32_t gameId, const std::string& abPathName, AB ab);

  static AB GetABWithABName(ABName abName);
  static bool DicContainsAB(ABName abName);
  static AB GetABFromAddMoreDic(std::string_view abPathName);
  static AB GetGameResABWithLocalPath(int32_t gameId, std::string_view abPathName);
  // dict by the path's name, then addMoreDic, then the level's bundles.
  static AB GetABFromEachDic(int32_t gameId, std::string_view abPathName);

  // Closing keeps the assets already taken from a bundle alive.
  static void DestoryABWithABName(ABName abName);
  static void DestoryGameResABWithGameId(int32_t gameId);
  // Closes the bundle GetABFromEachDic would give for the path and removes it from the map that held it.
  static void DestoryABWithLocalPath(int32_t gameId, std::string_view abPathName);

  // Empties the three maps without closing anything; test fixtures call it.
  static void ResetForTests();
};

}  // namespace bingo
