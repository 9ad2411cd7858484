// Keeps one game's script set up to date and runs it in a script environment of its own. Given the
// URL of the game's folder on the resource server, it compares the server's version file of that
// folder with the local copy by file digest, fetches every listed script when the two differ (last
// name first), replaces the game folder whole once the set is complete, runs every listed script and
// calls back. Each Load makes a fresh environment (the sandbox, the checked module searcher and every
// binder of the shared one), ticked every frame while the component lives; every environment it made
// is disposed with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "scripting/Convert.h"
#include "scripting/LuaEnv.h"

namespace bingo {

class QuilHotfix : public engine::Behaviour {
 public:
  std::unique_ptr<LuaEnv> luaenv;
  std::string path;
  // The game folder: persistent data folder + "/Game/" + gameName.
  std::string assetPath;
  std::string gameName;
  int32_t hotfixLenght = 0;
  std::string sceneABPath;
  std::map<std::string, std::string> hotfixList;
  std::map<std::string, std::string> assetBundleList;
  bool isNeedUpdate = false;
  std::function<void()> callBack;

  void Load(std::function<void()> callBack, std::string downloadUrl);
  engine::Routine CheckUpdate(std::string url, std::string fileName);
  // Runs the checked version file url + "/" + fileName in the own environment and reads its lists;
  // false when it was refused, failed or lacks a list.
  bool DoQuilScripts(const std::string& url, const std::string& fileName);
  engine::Routine LoadHotfixLua(std::string url);
  // Runs every listed script in the list's order, then calls back; stops at the first that fails.
  void DoAllLuaScripts();
  bool IsNeedUpdate() const { return isNeedUpdate; }
  const std::map<std::string, std::string>& GetAssetBundleUpdateList() const { return assetBundleList; }
  // Disposes the current environment.
  void Remove();
  static std::string GetFileMD5Hash(const std::string& filePath);
  bool CreateFile(const std::string& path, const std::string& name, const ByteArray& info);
  bool DeleteFile(const std::string& path, const std::string& name);
  void deleteDirs(const std::string& dirs);

  // The environments this component made, live ones first to go with it.
  size_t EnvironmentCount() const { return made_.size() + (luaenv ? 1 : 0); }

  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  // Runs checked text in the own environment with "QuilHotfix" set; reads the lists.
  bool RunVersionText(const std::string& text);
  bool Fail(const std::string& why);

  std::vector<std::unique_ptr<LuaEnv>> made_;
  // hotfixList's values in the list's order.
  std::vector<std::string> order_;
  // The published prefix of the set (the URL's part below the resource base).
  std::string published_;
  std::string relative_;
  std::string pending_;
  bool pendingSet_ = false;
};

}  // namespace bingo
