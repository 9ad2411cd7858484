/*
 * Turns game numbers, table rows and URL and folder pairs into PackPlace values. The factories end
 * in Make, which derives the local folder and the published prefix from one relative path. Those
 * that take text from outside run SafeRelative before calling Make, because Make itself checks
 * nothing. The two RelativeTo functions only compare prefixes, so their results still need that
 * check.
 */
#include "resources/PackPlaces.h"

#include <vector>

#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "resources/ResourceLinks.h"

namespace bingo {

namespace {

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty part.
// Segments drops them, while GetLocalPathWithOutEndCorvane counts them.
std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

PackPlace Make(std::string label, std::string url, std::string relative) {
  PackPlace place;
  place.label = std::move(label);
  place.url = std::move(url);
  // Dropping empty segments also removes a leading slash; with one, the path join below would
  // discard the persistent folder. The URL is left exactly as passed in.
  place.relative = PackPlaces::Segments(relative);
  place.published = place.relative;
  place.folder = engine::Folders::Persistent() / place.relative;
  return place;
}

}  // namespace

// An empty prefix gives the bare name, without a leading slash; Local does the same.
std::string PackPlace::Published(std::string_view name) const {
  return published.empty() ? std::string(name) : published + "/" + std::string(name);
}

std::string PackPlace::Local(std::string_view name) const {
  return relative.empty() ? std::string(name) : relative + "/" + std::string(name);
}

bool PackPlaces::SafeRelative(std::string_view text, std::string_view label) {
  std::string why;
  if (engine::SafeJoin(engine::Folders::Persistent(), text, &why)) return true;
  engine::Log::Error("pack " + std::string(label) + ": refused path \"" + std::string(text.substr(0, 200)) + "\" (" +
                     why + ")");
  return false;
}

// For example "/a//b/" becomes "a/b". Segments of "." and ".." stay in, as refusing them is left
// to SafeRelative.
std::string PackPlaces::Segments(std::string_view path) {
  std::string out;
  for (const std::string& part : Split(path)) {
    if (part.empty()) continue;
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

std::string PackPlaces::GetLocalPathWithOutEndCorvane(std::string_view path, int deleteNum) {
  if (path.empty()) return {};
  std::vector<std::string> parts = Split(path);
  // A single segment gives "" even when deleteNum is 0.
  if (parts.size() < 2) return {};
  // The size is compared before subtracting, because size_t would wrap: 2 segments less 3 must
  // keep 0. With deleteNum 2, "UI/Act/Show/x.respak" keeps "UI/Act".
  const size_t keep = deleteNum <= 0 ? parts.size()
                      : static_cast<size_t>(deleteNum) >= parts.size() ? 0
                                                                       : parts.size() - static_cast<size_t>(deleteNum);
  std::string out;
  for (size_t i = 0; i < keep; ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

PackPlace PackPlaces::Level(int32_t gameId) {
  const std::string id = std::to_string(gameId);
  return Make("level " + id, ResourceLinks::ResourceBase() + "/Game/Game" + id, "Game/Game" + id);
}

// A row with Id 9 and GiftPackageForActiveSysId 6 uses pack 6; with 0 there it uses pack 9.
int32_t PackPlaces::ActivityNumber(const SystemUIBtnModel& row) {
  return row.GiftPackageForActiveSysId > 0 ? row.GiftPackageForActiveSysId : row.Id;
}

std::optional<PackPlace> PackPlaces::Activity(const SystemUIBtnModel& row) {
  const std::string label = "activity " + std::to_string(row.Id);
  // The whole cell is checked before it is cut, so a bad segment among the two removed ones also
  // refuses the row.
  if (!SafeRelative(row.ShowPrefabABLocalPath, label)) return std::nullopt;
  const std::string n = std::to_string(ActivityNumber(row));
  // For "UI/Act/Show/x.respak" and number 6 the folder is "UI/Act/Activity6". For "Show/x.respak"
  // the parent is empty: the URL then has a double slash before "Activity6", while Make reduces
  // the folder to "Activity6".
  const std::string parent = GetLocalPathWithOutEndCorvane(row.ShowPrefabABLocalPath, 2);
  return Make(label, ResourceLinks::ResourceBase() + "/" + parent + "/Activity" + n, parent + "/Activity" + n);
}

PackPlace PackPlaces::Pet(int32_t round) {
  const std::string r = std::to_string(round);
  return Make("pet " + r, ResourceLinks::ResourceBase() + "/Common/Pet_" + r, "Common/Pet_" + r);
}

PackPlace PackPlaces::Variant(int32_t gameId) {
  const std::string id = std::to_string(gameId);
  return Make("variant " + id, ResourceLinks::ResourceBase() + "/BottomGame/GameSceneAsset/Game" + id,
              "BottomGame/GameSceneAsset/Game" + id);
}

std::optional<PackPlace> PackPlaces::UnderBase(std::string_view relative, std::string_view label) {
  if (!SafeRelative(relative, label)) return std::nullopt;
  return Make(std::string(label), ResourceLinks::ResourceBase() + "/" + std::string(relative), std::string(relative));
}

std::optional<PackPlace> PackPlaces::FromUrlAndFolder(std::string_view url, std::string_view folder,
                                                      std::string_view label) {
  auto remote = RelativeToBase(url);
  auto local = RelativeToPersistent(folder);
  if (!remote || !local) {
    engine::Log::Error("pack " + std::string(label) + ": refused " + (!remote ? "URL \"" + std::string(url.substr(0, 200)) +
                                                                                  "\" (outside the resource base)"
                                                                            : "folder \"" +
                                                                                  std::string(folder.substr(0, 200)) +
                                                                                  "\" (outside the persistent data folder)"));
    return std::nullopt;
  }
  // Doubled slashes in the URL are tidied before the check, but the folder is checked as given, so
  // an empty segment there is refused.
  const std::string published = Segments(*remote);
  if (!SafeRelative(published, label) || !SafeRelative(*local, label)) return std::nullopt;
  PackPlace place = Make(std::string(label), std::string(url), *local);
  // Replaces the prefix that Make copied from the local folder: digest names follow the URL, which
  // may differ from where the pack is stored.
  place.published = published;
  return place;
}

std::optional<std::string> PackPlaces::RelativeToBase(std::string_view url) {
  // The closing slash is part of the comparison, so a sibling that merely starts with the same
  // text does not match. The bare base, with or without its slash, gives nothing.
  const std::string base = ResourceLinks::ResourceBase() + "/";
  if (url.size() <= base.size() || url.substr(0, base.size()) != base) return std::nullopt;
  return std::string(url.substr(base.size()));
}

std::optional<std::string> PackPlaces::RelativeToPersistent(std::string_view path) {
  // The base is brought to exactly one closing slash. With "/data/app", "/data/app/Game/Game2"
  // gives "Game/Game2", while "/data/app2/x" and "/data/app/" give nothing.
  std::string base = engine::Folders::Persistent().string();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  base += '/';
  if (path.size() <= base.size() || path.substr(0, base.size()) != base) return std::nullopt;
  return std::string(path.substr(base.size()));
}

}  // namespace bingo
