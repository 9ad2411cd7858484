// The file logger: every entry of the run goes to "LogFile.txt" in the persistent data folder. The
// first entry of the run recreates the file; each write opens, flushes and closes it, so a crash
// loses nothing already logged.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Log.h"

namespace bingo {

class WriteLog : public engine::Behaviour {
 public:
  // Entries written in this run, whatever the number of file loggers.
  static inline std::atomic<int32_t> line{0};

  static void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
  // Appends one entry; a write error drops the entry and never reaches the caller.
  static void MyWrite(const std::string& info);

  void OnEnable() override;
  void OnDisable() override;
  static void ResetForTests();

 private:
  bool attached_ = false;
};

}  // namespace bingo
