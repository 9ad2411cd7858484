/*
 * Measures how fast the engine's wall clock runs against the steady clock, before and after its
 * rate is changed. Setting a rate continues from the time already shown, rate 1 returns to the
 * system clock, and a frozen time ignores the rate. Clock state is static, so the fixture resets
 * it after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Clock.h"

namespace {

using namespace std::chrono_literals;
using engine::Clock;

// Wall-clock seconds shown per second of the steady clock over a short stretch.
double ObservedRate() {
  auto steady0 = std::chrono::steady_clock::now();
  auto wall0 = Clock::Now();
  std::this_thread::sleep_for(100ms);
  auto wall1 = Clock::Now();
  auto steady1 = std::chrono::steady_clock::now();
  // Divides by the time that really passed, not by the nominal 100 ms, so a late wake-up lengthens
  // both spans and mostly cancels out.
  return std::chrono::duration<double>(wall1 - wall0).count() / std::chrono::duration<double>(steady1 - steady0).count();
}

class WallClockRate : public ::testing::Test {
 protected:
  void TearDown() override { Clock::ResetForTests(); }
};

TEST_F(WallClockRate, RunsAtTheRateFromWhereItStoodAndGoesBackToTheRealClock) {
  EXPECT_NEAR(ObservedRate(), 1.0, 0.2);

  auto before = Clock::Now();
  Clock::SetWallClockRate(10);
  EXPECT_EQ(Clock::WallClockRate(), 10);
  // Continues from the time it showed: no jump when the rate is set.
  EXPECT_LT(std::chrono::duration<double>(Clock::Now() - before).count(), 0.5);
  EXPECT_NEAR(ObservedRate(), 10.0, 1.0);
  // Local times follow the same clock.
  auto ticks0 = Clock::Ticks();
  std::this_thread::sleep_for(100ms);
  // At rate 10 a sleep of 100 ms shows about one second. The bound of 0.8 seconds in ticks leaves
  // some slack, yet real time would give only about 0.1.
  EXPECT_GT(Clock::Ticks() - ticks0, 8 * Clock::kTicksPerSecond / 10);

  Clock::SetWallClockRate(1);
  auto real = std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(Clock::Now() - real), 50ms) << "rate 1 is the real clock again";
  EXPECT_NEAR(ObservedRate(), 1.0, 0.2);
}

TEST_F(WallClockRate, RatesNotAboveZeroAreRealTimeAndFrozenTimeStaysFrozen) {
  for (double rate : {0.0, -3.0}) {
    Clock::SetWallClockRate(rate);
    EXPECT_EQ(Clock::WallClockRate(), 1);
    EXPECT_LT(std::chrono::abs(Clock::Now() - std::chrono::system_clock::now()), 50ms);
  }
  Clock::SetWallClockRate(10);
  auto fixed = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  Clock::FreezeNow(fixed);
  std::this_thread::sleep_for(20ms);
  // Exact equality is meant: at rate 10 the 20 ms sleep would otherwise have moved the time by
  // about 200 ms.
  EXPECT_EQ(Clock::Now(), fixed);
}

}  // namespace
