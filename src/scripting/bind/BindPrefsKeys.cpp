// PrefsKeys: the preference key texts of the client's own code, read-only.
#include "network/PrefsKeys.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

// Publishes a fixed list of key constants in one loop. A constant added to the PrefsKeys header
// reaches scripts only once it is also put in this list.
void BindPrefsKeys(Bindings& b) {
  using namespace PrefsKeys;
  TableBuilder t = b.Table("PrefsKeys");
  for (const char* key : {kAccount, kUserFBId, kUserName, kHasGetForTab, kInit, kGuide, kGuideProgress,
                          kHasShowDoubleHardLevel, kMusicOffOn, kMSoundOffOn, kVoiceOffOn, kUserChooseHardLevelId,
                          kCompensate, kHasShowEvaluate, kShowEvaluateAfterCount, kHasSendToken, kPushToken,
                          kIsFirstMuchBingo, kCardDictPrefix}) {
    // The key's text serves as both field name and value, so changing a constant's text also
    // renames the field that scripts read.
    t.Constant(key, std::string(key));
  }
}

}  // namespace bingo::bind
