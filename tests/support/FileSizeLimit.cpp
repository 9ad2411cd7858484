/*
 * Lowers the process's file-size limit in the constructor and puts the saved limit and signal
 * handler back in the destructor.
 */
#include "support/FileSizeLimit.h"

#include <signal.h>

#include <stdexcept>

namespace testsupport {

FileSizeLimit::FileSizeLimit(std::uint64_t maxBytes) {
  if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("getrlimit failed");
  // SIGXFSZ ends the process by default, so it is ignored before the limit drops.
  savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved_;
  // The hard limit stays, so the soft one can be raised again without privileges.
  limited.rlim_cur = static_cast<rlim_t>(maxBytes);
  if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  ::signal(SIGXFSZ, savedHandler_);
}

}  // namespace testsupport
