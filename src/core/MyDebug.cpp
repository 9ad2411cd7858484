/*
 * Gathers formatted log entries into one text and draws it in the GUI pass. A log listener, held
 * from OnEnable to OnDisable, feeds the text, and the diagnostics output mutex guards it between
 * the logging and the drawing side.
 */
#include "core/MyDebug.h"

#include "core/Diagnostics.h"
#include "core/LogEntryText.h"
#include "engine/scene/Runtime.h"

namespace bingo {

namespace {

// Characters, not bytes: the tags and the separator are multi-byte text.
size_t CharCount(const std::string& text) {
  size_t count = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a three-byte character counts
  // once.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace

void MyDebug::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
  const std::string entry = FormatLogEntry(logString, stackTrace, type);
  std::lock_guard lock(diagnostics::OutputMutex());
  // The length is tested before the append, so one entry can carry the text past the limit.
  if (CharCount(m_logs) <= kMaxChars) m_logs += entry;
  else m_logs.clear();
}

std::string MyDebug::Logs() const {
  std::lock_guard lock(diagnostics::OutputMutex());
  return m_logs;
}

void MyDebug::OnEnable() {
  isShowLog = true;
  if (listenerId_ == 0)
    listenerId_ = engine::Log::AddListener([this](const engine::LogEntry& e) { HandleLog(e.message, e.stackTrace, e.type); });
}

void MyDebug::OnDisable() {
  if (listenerId_ == 0) return;
  engine::Log::RemoveListener(listenerId_);
  listenerId_ = 0;
}

void MyDebug::OnFrame() {
  if (engine::Input::KeyUp(keyOpenLog)) isShowLog = !isShowLog;
}

void MyDebug::OnGuiPass() {
  if (!Log || !isShowLog) return;
  m_scroll = engine::Gui::BeginScroll(
      m_scroll, engine::Rect{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
  if (engine::Gui::Button("清空日志")) {
    std::lock_guard lock(diagnostics::OutputMutex());
    m_logs.clear();
  }
  // Logs() locks the mutex itself, and std::mutex is not recursive, so the button's lock must end
  // with its block.
  engine::Gui::Label(Logs(), labelStyle);
  engine::Gui::EndScroll();
}

}  // namespace bingo
