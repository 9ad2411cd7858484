// Shared by the file logger and the console: their writes and appends are serialised by one lock,
// because receive threads log too.
#pragma once

#include <mutex>

namespace bingo::diagnostics {

std::mutex& OutputMutex();

}  // namespace bingo::diagnostics
