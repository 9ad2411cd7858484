// Where each kind of pack lies: its URL on the resource server (the string its users build, an empty
// parent path included), its folder in the persistent data folder (the non-empty segments joined
// under it) and its published prefix (the names under which the signed digest list lists its files).
// Text from outside (a table cell, a manifest, a version list, a script) must be a relative path of
// non-empty segments without ".", "..", "\" or NUL; a refusal is logged with the pack and the text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bingo {

struct SystemUIBtnModel;

struct PackPlace {
  std::string label;      // "level 2", "activity 6", ... for log lines and the play log
  std::string url;        // the pack URL
  std::string relative;   // the pack folder relative to the persistent data folder
  std::string published;  // prefix of the pack's names in the digest list
  std::filesystem::path folder;

  // The published and the local relative name of a file of the pack.
  std::string Published(std::string_view name) const;
  std::string Local(std::string_view name) const;
};

class PackPlaces {
 public:
  static constexpr const char* kVersionName = "HotfixMain.lua.txt";
  static constexpr const char* kTempPrefix = "temp_";

  // Whether text is a safe relative path; logs "pack <label>: refused path "<text>"" when not.
  static bool SafeRelative(std::string_view text, std::string_view label);
  // Its non-empty "/"-separated segments joined by "/".
  static std::string Segments(std::string_view path);
  // The path less its last deleteNum segments; "" for an empty path or one of fewer than two segments.
  static std::string GetLocalPathWithOutEndCorvane(std::string_view path, int deleteNum = 1);

  static PackPlace Level(int32_t gameId);
  // Nothing when the row's ShowPrefabABLocalPath is refused.
  static std::optional<PackPlace> Activity(const SystemUIBtnModel& row);
  // The activity's pack number: GiftPackageForActiveSysId when positive, else its Id.
  static int32_t ActivityNumber(const SystemUIBtnModel& row);
  static PackPlace Pet(int32_t round);
  static PackPlace Variant(int32_t gameId);
  // A place whose URL is resource base + "/" + relative (the level point's and the scripts' forms).
  static std::optional<PackPlace> UnderBase(std::string_view relative, std::string_view label);
  // A place given as a URL and a local folder (the script forms): the URL must lie under the resource
  // base and the folder strictly inside the persistent data folder, both safe; logged when not.
  static std::optional<PackPlace> FromUrlAndFolder(std::string_view url, std::string_view folder, std::string_view label);
  // The relative part of a URL under the resource base; nothing for a URL outside it.
  static std::optional<std::string> RelativeToBase(std::string_view url);
  // The relative part of an absolute path strictly inside the persistent data folder.
  static std::optional<std::string> RelativeToPersistent(std::string_view path);
};

}  // namespace bingo
