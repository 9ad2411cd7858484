// The in-game console of diagnostic builds: recent log entries over the screen, drawn in the
// immediate-mode pass, toggled by releasing keyOpenLog.
#pragma once

#include <mutex>
#include <string>

#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "engine/base/Log.h"
#include "engine/base/MathTypes.h"

namespace bingo {

class MyDebug : public engine::GuiBehaviour {
 public:
  // Beyond this many characters the next entry empties the console instead of joining it.
  static constexpr size_t kMaxChars = 10240;

  bool Log = true;
  bool isShowLog = false;
  engine::KeyCode keyOpenLog = engine::KeyCode::O;
  engine::Vector2 m_scroll{0, 0};
  engine::GuiStyle labelStyle;
  std::string m_logs;

  void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
  // A copy taken under the console's lock.
  std::string Logs() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnGuiPass() override;

 private:
  int listenerId_ = 0;
};

}  // namespace bingo
