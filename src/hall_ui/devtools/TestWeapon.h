// An odds simulation of a weapon upgrade that only writes its results to the log.
#pragma once

#if defined(BINGO_DEV_TOOLS)

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace bingo {

class TestWeapon : public engine::Behaviour {
 public:
  static inline int32_t UpgradeWeaponDCRate = 100;
  static inline int32_t nUpgradeWeaponDCTwoPointRate = 30;
  static inline int32_t UpgradeWeaponDCThreePointRate = 200;
  static inline int32_t WeaponLuckValue = 0;
  static inline int32_t WeaponDamnationValue = 0;
  static inline int32_t m_nBodyLuckLevel = 0;
  static inline int32_t jewelryValue = 8;
  static inline int32_t successCount = 0;
  static inline int32_t failCount = 0;
  static inline int32_t twoPointCount = 0;
  static inline int32_t threePointCount = 0;
  static inline int32_t currentFailCount = 0;
  static inline std::vector<int32_t> failArr;

  int32_t TotalCount333 = 100000;

  void GetjewelryValue();
  // One trial: 0 a failure, 1 to 3 the points gained.
  int32_t TestOneTime();

  void OnStart() override;

  static void Register();
  static void ResetForTests();
};

}  // namespace bingo

#endif
