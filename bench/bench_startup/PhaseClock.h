// Where the loading road spends its wall time: the road's own log lines and the install steps mark
// the start of each phase, and the time up to the next mark is added to that phase. Reported as
// milliseconds per iteration in the benchmark's counters, so one run's JSON shows the breakdown.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace benchstartup {

class PhaseClock {
 public:
  // (a prefix of a log line or an install step label, the phase that starts there); the first match wins.
  using Marks = std::vector<std::pair<std::string, std::string>>;

  explicit PhaseClock(Marks marks);
  ~PhaseClock();
  PhaseClock(const PhaseClock&) = delete;
  PhaseClock& operator=(const PhaseClock&) = delete;

  // A phase named ".step" is counted as a part of the last plain phase ("unpack.sync").
  // Starts an iteration in the named phase; Stop closes it.
  void Start(const std::string& phase);
  void Mark(const std::string& phase);
  void Stop();

  // Each phase as "ms_<phase>" in milliseconds per iteration.
  // With frames, also each phase's frames as "fr_<phase>" and the main thread's CPU milliseconds
  // as "cpu_<phase>" (the frame loop runs in it).
  void Report(benchmark::State& state, int iterations) const;
  void CountFrames(bool on) { withFrames_ = on; }

 private:
  void Seen(std::string_view text);

  Marks marks_;
  int logListener_ = 0;
  bool running_ = false;
  bool withFrames_ = false;
  std::string stage_;
  std::string current_;
  std::chrono::steady_clock::time_point since_;
  int64_t sinceFrame_ = 0;
  clockid_t mainClock_{};  // the CPU clock of the thread that started the iteration
  double sinceCpu_ = 0;
  std::map<std::string, double> cpuSeconds_;
  std::map<std::string, double> seconds_;
  std::map<std::string, int64_t> frames_;
  std::vector<std::string> order_;
};

// The loading road's phases, marked by its own log lines and the install steps.
const PhaseClock::Marks& LoadingRoadMarks();

}  // namespace benchstartup
