/*
 * Runs a batch of upgrade trials when the component starts and logs how often they succeed and how
 * long the runs of failures are. Each trial adds to static counters, which OnStart then turns into
 * percentages and a table of run lengths. The counters are shared by all instances and keep their
 * values until ResetForTests.
 */
#if defined(BINGO_DEV_TOOLS)

#include "hall_ui/devtools/TestWeapon.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void TestWeapon::GetjewelryValue() { jewelryValue = 2; }

int32_t TestWeapon::TestOneTime() {
  // Jewelry counts up to 11 and the sum is capped at 85. With jewelry 2 and the other values 0,
  // luck is 0 + 10 + 0 - 0 + 10 = 20.
  int32_t luck = std::min(
      m_nBodyLuckLevel + 5 * std::min(jewelryValue, int32_t{11}) + WeaponLuckValue - WeaponDamnationValue + 10, 85);
  int32_t a = engine::Random::Range(0, UpgradeWeaponDCRate);
  int32_t b = engine::Random::Range(0, nUpgradeWeaponDCTwoPointRate);
  int32_t c = engine::Random::Range(0, UpgradeWeaponDCThreePointRate);
  // Tested from the highest gain down. Three points need luck 80 and two need 64, so at luck 20
  // only the draw a decides: below 20 gives one point.
  int32_t outcome = luck >= 80 && c == 0 ? 3 : luck >= 64 && b == 0 ? 2 : a < luck ? 1 : 0;
  if (outcome > 0) {
    ++successCount;
    // A success closes the open run: fail, fail, success stores 2. A run still open after the last
    // trial is not stored.
    if (currentFailCount > 0) {
      failArr.push_back(currentFailCount);
      currentFailCount = 0;
    } else {
      engine::Log::Info("连续成功");
    }
  } else {
    ++failCount;
    ++currentFailCount;
  }
  if (outcome == 2) ++twoPointCount;
  if (outcome == 3) ++threePointCount;
  return outcome;
}

void TestWeapon::OnStart() {
  // Must come before the trials, which read this value instead of the default 8.
  GetjewelryValue();
  for (int32_t i = 0; i < TotalCount333; ++i) TestOneTime();
  // Widened to 64 bits before multiplying, so a large count cannot overflow. The division drops
  // the fraction: 20150 of 100000 gives 20.
  const int32_t percent = TotalCount333 > 0 ? static_cast<int32_t>(int64_t{successCount} * 100 / TotalCount333) : 0;
  engine::Log::Info("jewelryValue:" + std::to_string(jewelryValue) + "  successCount:" + std::to_string(successCount) +
                    " failCount:" + std::to_string(failCount) + "  succPer:" + std::to_string(percent) +
                    "%  一次升2点属性的次数:" + std::to_string(twoPointCount) +
                    "  一次升3点属性的次数:" + std::to_string(threePointCount));
  // Fail-run lengths counted by value, in the order each length first appears.
  std::vector<std::pair<int32_t, int32_t>> counts;
  // Stored lengths 2, 1, 2 give the pairs (2, 2) and (1, 1).
  for (int32_t length : failArr) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == length; });
    if (it == counts.end())
      counts.emplace_back(length, 1);
    else
      ++it->second;
  }
  for (const auto& [length, count] : counts) {
    double share = successCount > 0 ? count * 100.0 / successCount : 0;
    engine::Log::Info("连续失败数为 " + std::to_string(length) + " 的出现了" + std::to_string(count) +
                      "  次,占总成功数的百分比:" + engine::Format("{0}", share) + "%");
  }
}

void TestWeapon::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("TestWeapon")) return;
  registry.Register<TestWeapon>("TestWeapon", "Behaviour").Field("TotalCount333", &TestWeapon::TotalCount333);
}

// Repeats the initial values from the header, so change both together.
void TestWeapon::ResetForTests() {
  UpgradeWeaponDCRate = 100;
  nUpgradeWeaponDCTwoPointRate = 30;
  UpgradeWeaponDCThreePointRate = 200;
  WeaponLuckValue = 0;
  WeaponDamnationValue = 0;
  m_nBodyLuckLevel = 0;
  jewelryValue = 8;
  successCount = 0;
  failCount = 0;
  twoPointCount = 0;
  threePointCount = 0;
  currentFailCount = 0;
  failArr.clear();
}

}  // namespace bingo

#endif
