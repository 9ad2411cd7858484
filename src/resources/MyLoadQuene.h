// One entry of a download queue: the start-up update and the pack downloaders share it. The URL of
// the entry is AssetHost + "/" + AssetName; a name ending in ".respak" marks a bundle, fetched with
// the manifest AssetsMainfiestName of the same folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "scripting/Convert.h"

namespace bingo {

class MyLoadQuene {
 public:
  std::string AssetHost;
  std::string AssetsMainfiestName;
  std::string AssetName;
  std::string SaveLocalPath;
  std::function<void()> action;
  bool isAddToRecommend = false;
  int32_t systemUIId = 0;
  ByteArray versionBytes;
  std::function<void(int32_t)> theWholeABHasDownLoadOver;

  MyLoadQuene() = default;
  MyLoadQuene(std::string AssetHost, std::string AssetsMainfiestName, std::string AssetName, std::string SaveLocalPath,
              std::function<void()> action, bool isAddToRecommend, int32_t systemUIId,
              std::function<void(int32_t)> theWholeABHasDownLoadOver);
  MyLoadQuene(std::string AssetHost, std::string AssetName, std::string SaveLocalPath, std::function<void()> action);

  bool IsBundle() const;
};

}  // namespace bingo
