/*
 * Derives the bonus count-down from one subtraction against the engine clock, and leaves the
 * decision whether it is due to LuaCallVelk.
 */
#include "hall_ui/FreeBonusClock.h"

#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "network/LuaCallVelkState.h"
#include "network/Player.h"

namespace bingo::free_bonus {

std::chrono::system_clock::duration Left() { return Player::TargetAwardTime - engine::Clock::Now(); }

bool IsRunning(std::chrono::system_clock::duration left) { return !LuaCallVelk::IsFreeBonusDue(left); }

// Reads the clock anew; a caller that also shows the text can pass one Left() value to both
// functions.
bool IsRunning() { return IsRunning(Left()); }

std::string CountDownText(std::chrono::system_clock::duration left) {
  // Truncated toward zero, so each part carries the span's sign.
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  // A span of 93784 s is 26 h 3 min 4 s and reads "02:03:04".
  const auto hours = static_cast<int32_t>(seconds / 3600 % 24);
  const auto minutes = static_cast<int32_t>(seconds / 60 % 60);
  const auto secs = static_cast<int32_t>(seconds % 60);
  return engine::Format("{0:D2}", hours) + ":" + engine::Format("{0:D2}", minutes) + ":" +
         engine::Format("{0:D2}", secs);
}

}  // namespace bingo::free_bonus
