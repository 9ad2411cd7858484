/*
 * Polls a condition against a steady-clock deadline, either running engine frames between checks
 * or only sleeping.
 */
#include "support/RealTimeWait.h"

#include <thread>

#include "engine/scene/Runtime.h"

namespace testsupport {

// At least one frame normally precedes the first check; the last check catches a condition met
// during the final sleep.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    engine::Runtime::RunFrames(1);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

bool WaitReal(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testsupport
