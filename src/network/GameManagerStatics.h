// The root object's process-wide fields that the connection and the account record write. They live
// here, below the root object's layer, and the root object GameManager derives from this struct so
// that GameManager::hallEntryIdArr names the same field.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/csvSystemUIBtnModel.h"
#include "engine/platform/Settings.h"

namespace bingo {

enum class GameNetStatu : int32_t {
  NetOk = 0,
  CorvaneNetDisconnection = 1,
  HeartNetBad = 2,
  HeartNetDisconnection = 3,
};

struct GameManagerStatics {
  // Resource server base: the setting at start; the server address table may replace it.
  static inline std::string HostUrl = engine::Settings::Current().HostUrl;
  static inline int32_t channel = 1;
  static inline bingo::GameNetStatu GameNetStatu = bingo::GameNetStatu::NetOk;
  static inline bool NetHasDisreconnecFromCorvane = false;
  static inline int32_t hallHolidayId = -1;
  static inline int32_t isDiscountMallOpen = 0;
  static inline float discountMallOpenTime = 0;
  static inline int32_t ApkBuildVersionCode = 210018;
  static inline bool IsEidtModel = false;
  static inline std::vector<int32_t> hallEntryIdArr;
  // The table's own rows: the account record and the frame step write their countDownTime and dayNum.
  static inline std::vector<std::shared_ptr<SystemUIBtnModel>> hallEntryModelArr;
  static inline std::map<int32_t, int32_t> hallLimitedTimeActiveDic;
  static inline std::vector<int32_t> consumeArr;
  // The push subscription was made in this run.
  static inline bool hasRequestPushToken = false;

  // Back to the initial values (HostUrl from the current settings); test fixtures call it.
  static void ResetForTests();
};

}  // namespace bingo
