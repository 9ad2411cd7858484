// The free-bonus count-down as the hall's activity column reads it: the time left until
// Player::TargetAwardTime on the engine clock, and whether the count-down runs. One test for every
// component of the column, the same one the scripts' IsShowDailybonus answers.
#pragma once

#include <chrono>
#include <string>

namespace bingo::free_bonus {

// TargetAwardTime minus now; negative once the bonus is ready.
std::chrono::system_clock::duration Left();
// Running while the hours, minutes or seconds part of the time left is above 0 (days not counted).
bool IsRunning(std::chrono::system_clock::duration left);
bool IsRunning();
// hours:minutes:seconds of the span, each at least two digits, days left out; a negative span keeps
// its own (negative) parts.
std::string CountDownText(std::chrono::system_clock::duration left);

}  // namespace bingo::free_bonus
