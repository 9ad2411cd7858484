// The one place where the configuration layer touches the file system helpers of the engine layer, so
// that the tables, the reader and the downloader share one confinement rule and one write rule.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::configfiles {

// base joined with a relative path that must stay below it; nullopt (reason in *error) when refused.
std::optional<std::filesystem::path> JoinConfined(const std::filesystem::path& base, std::string_view relative,
                                                  std::string* error = nullptr);

// True for one safe file name (no folder part).
bool IsSafeFileName(std::string_view name);

// Replaces the file whole: temporary name, sync, rename; folders created.
bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

enum class ReadStatus { Ok, Missing, TooLarge, Unreadable };
// The whole file when it is a regular file of at most maxBytes.
ReadStatus ReadWhole(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& out,
                     std::string* error = nullptr);

}  // namespace bingo::configfiles
