/*
 * Keeps shared pointers to open bundles in three maps and decides which map a path belongs to.
 * GetABNameFromABPath makes that choice: a path listed in kABNames has a fixed name and belongs in
 * dict, while others go by path or by level and path. The Save methods refuse null, which is why
 * the closing methods call Close without a check. Lookups return null for a miss and never open a
 * file.
 */
#include "resources/ABManager.h"

#include "engine/base/Log.h"

namespace bingo {

namespace {

std::string BundleText(const ABManager::AB& ab) {
  if (!ab) return "null";
  return ab->Name().empty() ? ab->Label() : ab->Name();
}

std::string DictText() {
  std::string out = "ABManager dict:";
  for (const auto& [name, ab] : ABManager::dict) {
    out += " ";
    // A value outside the enumeration has no text and is printed as its number, so 40 appears as
    // "40=" and the bundle's text.
    out += ABNameText(name).empty() ? std::to_string(static_cast<int32_t>(name)) : std::string(ABNameText(name));
    out += "=" + BundleText(ab);
  }
  return out;
}

// True means the bundle was refused and the caller must return without storing it.
bool RefuseNull(const ABManager::AB& ab, std::string_view where, std::string_view key) {
  if (ab) return false;
  engine::Log::Warning("ABManager." + std::string(where) + ": null bundle not cached for " + std::string(key));
  return true;
}

}  // namespace

ABName ABManager::GetABNameFromABPath(std::string_view abPathName) {
  // None doubles as the answer for an empty path and for an unknown one.
  if (abPathName.empty()) return ABName::None;
  for (const auto& e : kABNames)
    if (e.path == abPathName) return e.value;
  return ABName::None;
}

void ABManager::SaveAB(ABName abName, AB ab) {
  if (RefuseNull(ab, "SaveAB", ABNameText(abName))) return;
  // try_emplace leaves an existing entry alone; the bundle offered second is not stored, and Close
  // is not called on it here.
  dict.try_emplace(abName, std::move(ab));
}

void ABManager::SaveAddMoreAB(const std::string& abPathName, AB ab) {
  if (RefuseNull(ab, "SaveAddMoreAB", abPathName)) return;
  addMoreDic.try_emplace(abPathName, std::move(ab));
}

void ABManager::SaveGameResABWithLocalPath(int32_t gameId, const std::string& abPathName, AB ab) {
  if (RefuseNull(ab, "SaveGameResABWithLocalPath", abPathName)) return;
  // "Common/Pet/pet.respak" resolves to Pet and lands in dict, so closing the level's bundles
  // later does not touch it.
  ABName fixed = GetABNameFromABPath(abPathName);
  if (fixed != ABName::None) {
    SaveAB(fixed, std::move(ab));
    return;
  }
  gameResDic[gameId].try_emplace(abPathName, std::move(ab));
}

ABManager::AB ABManager::GetABWithABName(ABName abName) {
  auto it = dict.find(abName);
  return it == dict.end() ? nullptr : it->second;
}

bool ABManager::DicContainsAB(ABName abName) { return dict.count(abName) != 0; }

ABManager::AB ABManager::GetABFromAddMoreDic(std::string_view abPathName) {
  // The map's transparent comparator lets a string_view be looked up without building a
  // std::string.
  auto it = addMoreDic.find(abPathName);
  return it == addMoreDic.end() ? nullptr : it->second;
}

ABManager::AB ABManager::GetGameResABWithLocalPath(int32_t gameId, std::string_view abPathName) {
  auto game = gameResDic.find(gameId);
  if (game == gameResDic.end()) return nullptr;
  auto it = game->second.find(abPathName);
  return it == game->second.end() ? nullptr : it->second;
}

ABManager::AB ABManager::GetABFromEachDic(int32_t gameId, std::string_view abPathName) {
  ABName fixed = GetABNameFromABPath(abPathName);
  // A fixed name that is missing from dict is no final miss, since SaveAddMoreAB can hold the same
  // path in addMoreDic.
  if (fixed != ABName::None)
    if (AB ab = GetABWithABName(fixed)) return ab;
  if (AB ab = GetABFromAddMoreDic(abPathName)) return ab;
  return GetGameResABWithLocalPath(gameId, abPathName);
}

void ABManager::DestoryABWithABName(ABName abName) {
  auto it = dict.find(abName);
  if (it == dict.end()) return;
  // The local pointer keeps the bundle alive after the erase, so it is closed when the cache no
  // longer offers it.
  AB ab = std::move(it->second);
  dict.erase(it);
  ab->Close(false);
  engine::Log::Info(DictText());
}

void ABManager::DestoryGameResABWithGameId(int32_t gameId) {
  auto game = gameResDic.find(gameId);
  if (game == gameResDic.end()) return;
  // The level's whole map is taken out before the loop, so nothing done while closing can disturb
  // the iteration.
  auto bundles = std::move(game->second);
  gameResDic.erase(game);
  for (auto& [path, ab] : bundles) {
    ab->Close(false);
    engine::Log::Info(
        "===============ABManager  230行   ab.Unload(false);根据关卡id 释放并从gameResDic中删除所有该关卡的AB包  gameId:" +
        std::to_string(gameId) + "ab:" + BundleText(ab));
  }
}

void ABManager::DestoryABWithLocalPath(int32_t gameId, std::string_view abPathName) {
  const ABName fixed = GetABNameFromABPath(abPathName);
  // The count test matters: a fixed path not held in dict must go on to the other two maps, in the
  // order GetABFromEachDic searches them.
  if (fixed != ABName::None && dict.count(fixed)) {
    DestoryABWithABName(fixed);
    return;
  }
  if (auto it = addMoreDic.find(abPathName); it != addMoreDic.end()) {
    AB ab = std::move(it->second);
    addMoreDic.erase(it);
    ab->Close(false);
    return;
  }
  auto game = gameResDic.find(gameId);
  if (game == gameResDic.end()) return;
  if (auto it = game->second.find(abPathName); it != game->second.end()) {
    AB ab = std::move(it->second);
    game->second.erase(it);
    // The last bundle takes the level's entry with it, so no empty map stays behind.
    if (game->second.empty()) gameResDic.erase(game);
    ab->Close(false);
  }
}

void ABManager::ResetForTests() {
  dict.clear();
  addMoreDic.clear();
  gameResDic.clear();
}

}  // namespace bingo
