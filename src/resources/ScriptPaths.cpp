/*
 * Maps a path a script names to one below a data folder, or ends the call with a logged
 * StorageError. Writable and Readable first turn away a path with a NUL byte, then hand it to
 * Inside once per permitted folder. Inside strips the folder's prefix, joins the rest to the
 * folder's resolved name and walks the result for links. The why text starts as the caller's
 * "outside" message and is replaced only when a path lies in a folder but is turned down there, so
 * Refuse reports the closest reason.
 */
#include "resources/ScriptPaths.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "config/StoragePaths.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

// The folder as the file system names it, without a trailing "/".
std::string Canonical(const fs::path& folder) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(folder, ec);
  // If the folder cannot be resolved, its purely textual normal form is used instead, so there is
  // still a name to compare with.
  std::string text = (ec ? folder.lexically_normal() : c).string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The relative part of path below one spelling of base: "" for base itself, nullopt outside.
std::optional<std::string> Below(std::string_view path, const std::string& base) {
  if (base.empty()) return std::nullopt;
  if (path == base) return std::string();
  // The "/" after the prefix matters: with base "/d/files", "/d/files/a" gives "a", while
  // "/d/files2/a" is outside.
  if (path.size() > base.size() && path.substr(0, base.size()) == base && path[base.size()] == '/')
    return std::string(path.substr(base.size() + 1));
  return std::nullopt;
}

// Looks at each component below base without following it. A missing component ends the walk, as
// nothing can exist beneath it, so a file still to be created passes.
bool NoLinkOnTheWay(const fs::path& base, const fs::path& target) {
  fs::path current = base;
  for (const auto& part : target.lexically_relative(base)) {
    current /= part;
    std::error_code ec;
    auto status = fs::symlink_status(current, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::symlink) return false;
  }
  return true;
}

std::optional<std::string> Inside(std::string_view path, const fs::path& folder, bool strictlyInside, std::string* why) {
  if (folder.empty()) return std::nullopt;
  const std::string canonical = Canonical(folder);
  std::string plain = folder.string();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  auto relative = Below(path, canonical);
  // A script may hold the folder as configured or as resolved; either prefix is accepted, but the
  // result is built on the resolved one.
  if (!relative) relative = Below(path, plain);
  if (!relative) return std::nullopt;
  if (relative->empty()) {
    if (strictlyInside) {
      *why = "the folder itself";
      return std::nullopt;
    }
    return canonical;
  }
  std::string reason;
  auto joined = engine::SafeJoin(canonical, *relative, &reason);
  if (!joined) {
    *why = reason;
    return std::nullopt;
  }
  if (!NoLinkOnTheWay(canonical, *joined)) {
    *why = "a link lies on the way";
    return std::nullopt;
  }
  return joined->string();
}

[[noreturn]] void Refuse(std::string_view path, std::string_view operation, const std::string& why) {
  // Cut to 200 bytes so that an overlong argument does not fill the log and the Lua error.
  std::string shown(path.substr(0, 200));
  const std::string text = std::string(operation) + ": path \"" + shown + "\" refused" + (why.empty() ? "" : " (" + why + ")");
  engine::Log::Error(text);
  throw StorageError(text);
}

}  // namespace

std::string ScriptPaths::Writable(std::string_view path, std::string_view operation, bool strictlyInside) {
  std::string why = "outside the persistent data folder";
  // C file calls stop at a NUL, so the name checked and the name opened could differ.
  if (path.find('\0') == std::string_view::npos)
    if (auto inside = Inside(path, engine::Folders::Persistent(), strictlyInside, &why)) return *inside;
  Refuse(path, operation, why);
}

std::string ScriptPaths::Readable(std::string_view path, std::string_view operation) {
  std::string why = "outside the data folders";
  if (path.find('\0') == std::string_view::npos) {
    if (auto inside = Inside(path, engine::Folders::Persistent(), false, &why)) return *inside;
    // Reached also when the path lies in the persistent folder but was turned down there; that
    // reason then stands unless this call sets another.
    if (auto inside = Inside(path, engine::Folders::Streaming(), false, &why)) return *inside;
  }
  Refuse(path, operation, why);
}

}  // namespace bingo
