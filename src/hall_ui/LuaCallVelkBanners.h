// The script API's banner rows: forwards to the banner layer's instance (nothing, with a log line,
// while there is none).
#pragma once

namespace bingo::LuaCallVelk {

void ShowDailyProgressWithDownAnimation();
void HiddenDailyProgressWithUpAnimation();

}  // namespace bingo::LuaCallVelk
