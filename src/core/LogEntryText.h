// The text of one log entry as the file logger and the console show it: a rich-text type tag, the
// message, the stack trace of errors and exceptions, and the separator line.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace bingo {

// "<color=red>Error</color>", ..., "Assert" and "Exception" without colour.
std::string LogTypeTag(engine::LogType type);
std::string FormatLogEntry(std::string_view message, std::string_view stackTrace, engine::LogType type);

}  // namespace bingo
