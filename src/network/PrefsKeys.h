// The preference keys of the client's own code. The texts are what earlier installs stored, so they
// never change; scripts choose further keys of their own.
#pragma once

namespace bingo::PrefsKeys {

// Identity (log-out deletes these three).
inline constexpr const char* kAccount = "account";
inline constexpr const char* kUserFBId = "UserFBId";
inline constexpr const char* kUserName = "UserName";

// First run, start-up and tutorial.
inline constexpr const char* kHasGetForTab = "HasGetForTab";
inline constexpr const char* kInit = "init";
inline constexpr const char* kGuide = "guide";
inline constexpr const char* kGuideProgress = "guideProgress";
inline constexpr const char* kHasShowDoubleHardLevel = "HasShowDoubleHardLevel";

// Sound switches: "1" on, "2" off, absent on.
inline constexpr const char* kMusicOffOn = "Music_Off_ON";
inline constexpr const char* kMSoundOffOn = "MSound_Off_ON";
inline constexpr const char* kVoiceOffOn = "Voice_Off_ON";

// Room and rate-us (log-out deletes the first two).
inline constexpr const char* kUserChooseHardLevelId = "userChooseHardLevelId";
inline constexpr const char* kCompensate = "compensate";
inline constexpr const char* kHasShowEvaluate = "HasShowEvaluate";
inline constexpr const char* kShowEvaluateAfterCount = "ShowEvaluateAfterCount";

// Push messaging.
inline constexpr const char* kHasSendToken = "HasSendToken";
inline constexpr const char* kPushToken = "PushToken";

// Script-facing keys.
inline constexpr const char* kIsFirstMuchBingo = "IsFirstMuchBingo";
inline constexpr const char* kCardDictPrefix = "l_cardDict";

// What log-out deletes, in this order.
inline constexpr const char* kLogOutDeletes[] = {kUserName, kUserFBId, kAccount, kCompensate, kUserChooseHardLevelId};

}  // namespace bingo::PrefsKeys
