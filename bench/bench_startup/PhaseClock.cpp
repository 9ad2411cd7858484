/*
 * Adds up wall time, the starting thread's CPU time and frames for each phase over many
 * iterations. Start opens the first phase; log lines and install step labels then reach Seen,
 * which turns the first matching prefix into a Mark, and Mark books what has passed to the phase
 * that is ending. Stop closes the last phase and Report divides the totals by the iterations.
 * Report reads the totals without the mutex, so it belongs after Stop.
 */
#include "PhaseClock.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <pthread.h>
#include <time.h>

#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "resources/StagedInstall.h"

namespace benchstartup {

namespace {
// The install steps and log lines may come from the worker too.
std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}
// CPU seconds of the thread whose clock this is, read from any thread.
double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

PhaseClock::PhaseClock(Marks marks) : marks_(std::move(marks)) {
  // The listener holds this, so the destructor has to remove it; the step observer set in Start is
  // cleared there for the same reason.
  logListener_ = engine::Log::AddListener([this](const engine::LogEntry& e) { Seen(e.message); });
}

PhaseClock::~PhaseClock() {
  engine::Log::RemoveListener(logListener_);
  bingo::StagedInstall::stepObserver = {};
}

void PhaseClock::Seen(std::string_view text) {
  if (!running_) return;
  // The order of marks_ matters: "LoadZip: the unpack is complete" also starts with "LoadZip: ",
  // so the longer prefix has to stand first or after_unpack would never begin.
  for (const auto& [prefix, phase] : marks_) {
    if (text.starts_with(prefix)) {
      Mark(phase);
      return;
    }
  }
}

void PhaseClock::Start(const std::string& phase) {
  // Set anew each time: the fixture's reset clears it.
  bingo::StagedInstall::stepObserver = [this](const std::string& label) { Seen(label); };
  std::lock_guard lock(Lock());
  running_ = true;
  current_ = phase;
  stage_ = phase;
  since_ = std::chrono::steady_clock::now();
  // Takes the calling thread's clock, so that a Mark from a worker still reads this thread's CPU
  // time and not its own.
  pthread_getcpuclockid(pthread_self(), &mainClock_);
  sinceCpu_ = CpuSeconds(mainClock_);
  sinceFrame_ = engine::Time::FrameCount();
  if (std::find(order_.begin(), order_.end(), phase) == order_.end()) order_.push_back(phase);
}

void PhaseClock::Mark(const std::string& phase) {
  std::lock_guard lock(Lock());
  if (!running_) return;
  const auto now = std::chrono::steady_clock::now();
  // With Start("unpack") at 0 s, Mark(".marker") at 2 s and Mark("tables") at 5 s, unpack gets 2 s
  // and unpack.marker 3 s; a step's time is not counted in its stage as well.
  seconds_[current_] += std::chrono::duration<double>(now - since_).count();
  since_ = now;
  const double cpu = CpuSeconds(mainClock_);
  cpuSeconds_[current_] += cpu - sinceCpu_;
  sinceCpu_ = cpu;
  const int64_t frame = engine::Time::FrameCount();
  frames_[current_] += frame - sinceFrame_;
  sinceFrame_ = frame;
  // ".step" is a part of the current stage (the syncs of whichever commit runs).
  if (!phase.empty() && phase[0] == '.') {
    // stage_ stays as it is, so .marker after .extract gives unpack.marker and not
    // unpack.extract.marker.
    current_ = stage_ + phase;
  } else {
    stage_ = phase;
    current_ = phase;
  }
  if (std::find(order_.begin(), order_.end(), current_) == order_.end()) order_.push_back(current_);
}

void PhaseClock::Stop() {
  // Mark takes the same non-recursive mutex, so it has to return before the lock below.
  Mark("");
  std::lock_guard lock(Lock());
  running_ = false;
}

void PhaseClock::Report(benchmark::State& state, int iterations) const {
  if (iterations <= 0) return;
  int index = 0;
  for (const std::string& phase : order_) {
    // Stop's Mark("") leaves an empty name in order_, which is no phase to report.
    if (phase.empty()) continue;
    auto it = seconds_.find(phase);
    const double ms = it == seconds_.end() ? 0 : it->second * 1000 / iterations;
    // Numbered so that the counters print in the road's order.
    char name[96];
    std::snprintf(name, sizeof name, "ms%02d_%s", index++, phase.c_str());
    state.counters[name] = ms;
    if (withFrames_) {
      auto c = cpuSeconds_.find(phase);
      // index has already moved on, so index - 1 gives a phase's counters one number, as in ms03_,
      // cpu03_ and fr03_.
      std::snprintf(name, sizeof name, "cpu%02d_%s", index - 1, phase.c_str());
      state.counters[name] = c == cpuSeconds_.end() ? 0 : c->second * 1000 / iterations;
      auto f = frames_.find(phase);
      std::snprintf(name, sizeof name, "fr%02d_%s", index - 1, phase.c_str());
      state.counters[name] = f == frames_.end() ? 0 : static_cast<double>(f->second) / iterations;
    }
  }
}

const PhaseClock::Marks& LoadingRoadMarks() {
  static const PhaseClock::Marks marks = {
      {"LoadZip: the unpack is complete", "after_unpack"},
      {"LoadZip: ", "unpack"},
      {"write archive", ".extract"},
      {"sync staged", ".sync_staged"},
      {"write marker", ".marker"},
      {"rename ", ".renames"},
      {"sync installed", ".sync_installed"},
      {"remove marker", ".cleanup"},
      {"LoadManager  CheckVersion", "version_check"},
      {"BegainDownload: ", "update"},
      {"LoadLuaScriptZip: the script archive is staged", "update"},
      {"DownloadLuaAndTable name:version.txt", "update_commit"},
      {"start-up update to ", "after_update"},
      {"LoadMamager--InitCsvTables", "tables"},
      {"LoadAB  path:", "bundles"},
  };
  return marks;
}

}  // namespace benchstartup
