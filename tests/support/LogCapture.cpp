/*
 * Appends log entries to a list through a listener registered for the object's lifetime, with one
 * mutex guarding the list against logging from other threads.
 */
#include "support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
  id_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { engine::Log::RemoveListener(id_); }

std::vector<engine::LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers can walk it while new entries arrive.
  return entries_;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_)
    if (e.message.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace testsupport
