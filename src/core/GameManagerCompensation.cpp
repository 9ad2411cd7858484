// The one subtraction of the compensation balance. The card reply adds a purchase's cost; every normal
// way out of a round takes it off again here.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"

namespace bingo {

void GameManager::ResetUserCompensateNum() {
  // The stored balance is editable on the device: 64-bit arithmetic, so no value can overflow.
  int64_t compensate =
      static_cast<int64_t>(engine::Prefs::GetInt(PrefsKeys::kCompensate, 0)) - Player::currentCompensateNum;
  if (compensate < 0) {
    engine::Log::Info("用户补偿数量出错，小于0了，重置为0");
    compensate = 0;
  }
  compensate = std::min<int64_t>(compensate, std::numeric_limits<int32_t>::max());
  engine::Prefs::SetInt(PrefsKeys::kCompensate, static_cast<int32_t>(compensate));
}

}  // namespace bingo
