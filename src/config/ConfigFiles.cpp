#include "config/ConfigFiles.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FileSystem.h"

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
  // One open, one fstat and reads straight into the result: tables are read on the start-up path.
  // Non-blocking so that a FIFO where a table should be fails the type check instead of hanging.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    if (error) *error = std::strerror(errno);
    return ReadStatus::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadStatus::Missing;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (true) {
    if (got == bytes.size()) bytes.resize(got + 65536);  // the file grew while it was read
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::strerror(errno);
      ::close(fd);
      return ReadStatus::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > maxBytes) {
      ::close(fd);
      return ReadStatus::TooLarge;
    }
  }
  ::close(fd);
  bytes.resize(got);
  out = std::move(bytes);
  return ReadStatus::Ok;
}

}  // namespace bingo::configfiles
