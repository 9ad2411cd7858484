// Caps the size of files this process may write for the guard's lifetime, so that a write fails the way
// it does on a full storage (EFBIG instead of ENOSPC; SIGXFSZ is ignored meanwhile).
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace testsupport {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t maxBytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

}  // namespace testsupport
