// The pack downloader's process-wide restart flag; the ready room clears it on entry.
#pragma once

namespace bingo {

class DownLoadManager {
 public:
  static inline bool isRestartDownload = false;
};

}  // namespace bingo
