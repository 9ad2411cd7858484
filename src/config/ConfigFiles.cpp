#include "config/ConfigFiles.h"

#include <system_error>

#include "engine/FileSystem.h"

namespace bingo::configfiles {

std::optional<std::filesystem::path> JoinConfined(const std::filesystem::path& base, std::string_view relative,
                                                  std::string* error) {
  return engine::SafeJoin(base, relative, error);
}

bool IsSafeFileName(std::string_view name) { return engine::IsSafeId(name, engine::kMaxPathSegmentLength); }

bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return engine::WriteFileAtomic(path, bytes, error);
}

ReadStatus ReadWhole(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& out,
                     std::string* error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return ReadStatus::Missing;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > maxBytes) return ReadStatus::TooLarge;
  auto bytes = engine::ReadFile(path, error, maxBytes);
  if (!bytes) return ReadStatus::Unreadable;
  out = std::move(*bytes);
  return ReadStatus::Ok;
}

}  // namespace bingo::configfiles
