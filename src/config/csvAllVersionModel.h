// The resource version list "AllVersion.csv": every downloadable file with its version.
#pragma once

#include <memory>
#include <string>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct AllVersionModel {
  std::string FileName;
  std::string ABManifestName;
  std::string Version;
};

class csvAllVersionModel : public csvModel {
 public:
  static inline engine::OrderedMap<std::string, std::shared_ptr<AllVersionModel>> dict;

  static void ReadFromCSV(const std::string& path);
  // Exact text: a leading "/" or another letter case misses.
  static std::shared_ptr<AllVersionModel> GetItemData(const std::string& FileName);
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
