/*
 * Builds the text of a log entry from a tag, the message, an optional stack trace and a closing
 * separator. It keeps no state, and every line it adds ends in a newline, so entries can be
 * appended one after another.
 */
#include "core/LogEntryText.h"

namespace bingo {

std::string LogTypeTag(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error: return "<color=red>Error</color>";
    case engine::LogType::Warning: return "<color=yellow>Warning</color>";
    case engine::LogType::Log: return "<color=white>Log</color>";
    case engine::LogType::Assert: return "Assert";
    case engine::LogType::Exception: return "Exception";
  }
  // Reached only by a value outside the five cases.
  return "Log";
}

std::string FormatLogEntry(std::string_view message, std::string_view stackTrace, engine::LogType type) {
  std::string out = "【—" + LogTypeTag(type) + "—】: \n";
  out += message;
  out += "\n";
  if (type == engine::LogType::Error || type == engine::LogType::Exception) {
    // Every piece of the split, a trailing empty one included.
    size_t start = 0;
    // A trace "a\nb\n" gives three pieces, "a", "b" and an empty one, and an empty trace gives
    // one. When start equals the length, substr returns an empty view and does not throw.
    while (true) {
      const size_t end = stackTrace.find('\n', start);
      out += stackTrace.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      out += "\t\n";
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  out += "\t\t<——————分割线——————>\n";
  return out;
}

}  // namespace bingo
