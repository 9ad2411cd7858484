/*
 * Puts the shared static fields back to the values their declarations give them, so a changed
 * default must be changed in both places; HostUrl is read afresh from the settings.
 */
#include "network/GameManagerStatics.h"

#include "engine/platform/Settings.h"

namespace bingo {

void GameManagerStatics::ResetForTests() {
  HostUrl = engine::Settings::Current().HostUrl;
  channel = 1;
  GameNetStatu = bingo::GameNetStatu::NetOk;
  NetHasDisreconnecFromCorvane = false;
  hallHolidayId = -1;
  isDiscountMallOpen = 0;
  discountMallOpenTime = 0;
  ApkBuildVersionCode = 210018;
  IsEidtModel = false;
  hallEntryIdArr.clear();
  hallEntryModelArr.clear();
  hallLimitedTimeActiveDic.clear();
  consumeArr.clear();
  hasRequestPushToken = false;
}

}  // namespace bingo
