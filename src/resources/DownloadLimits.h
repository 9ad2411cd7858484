// Limits of the start-up and pack downloads, so that a stalled transfer becomes an error instead of
// a queue that waits for ever, and no body grows without bound in memory.
#pragma once

#include <cstdint>

#include "engine/platform/Web.h"

namespace bingo {

class DownloadLimits {
 public:
  static constexpr double kConnectSeconds = 15;
  // A transfer that moves less than this many bytes per second for this long is aborted.
  static constexpr long kLowSpeedBytes = 1024;
  static constexpr long kLowSpeedSeconds = 30;
  // The stall window in force; tests shorten it.
  static inline long lowSpeedSeconds = kLowSpeedSeconds;

  static constexpr std::uint64_t kVersionFileBytes = 4u << 10;
  static constexpr std::uint64_t kDigestListBytes = 16u << 20;
  static constexpr std::uint64_t kTableBytes = 64u << 20;
  static constexpr std::uint64_t kFileBytes = 1ull << 30;

  static engine::WebOptions With(std::uint64_t maxBytes) {
    engine::WebOptions o;
    o.maxBytes = maxBytes;
    o.connectTimeoutSeconds = kConnectSeconds;
    o.lowSpeedBytes = kLowSpeedBytes;
    o.lowSpeedSeconds = lowSpeedSeconds;
    return o;
  }
  static engine::WebOptions VersionFile() { return With(kVersionFileBytes); }
  static engine::WebOptions DigestList() { return With(kDigestListBytes); }
  static engine::WebOptions Table() { return With(kTableBytes); }
  static engine::WebOptions AnyFile() { return With(kFileBytes); }

  static void ResetForTests() { lowSpeedSeconds = kLowSpeedSeconds; }
};

}  // namespace bingo
