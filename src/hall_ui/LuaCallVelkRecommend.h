// The script API's recommend windows: the recommend window of a hall system button, queued on the
// pop-up layer, or first fetched with the activity's pack by the activity pack updater. The account
// record's recommendations and the hall's sales push come here too.
#pragma once

#include <cstdint>
#include <memory>

namespace bingo {
struct SystemUIBtnModel;
}

namespace bingo::LuaCallVelk {

// Nothing for an absent row or one without a recommend window.
void AddRecommendModel(std::shared_ptr<SystemUIBtnModel> recModel);
// The updater's completion and failure for a recommend window: the updater queues the window itself.
void DownLoadEndWithSysId(int32_t sysId);
void DownLoadFail();

}  // namespace bingo::LuaCallVelk
