// The script side of the root layer: GameManager's audio, UI and diagnostics members and the Helper
// tweens. Added once per run; every open state and every later one gets them.
#pragma once

namespace bingo {

class Bindings;
void BindGameManagerCore(Bindings& b);
void BindGameManagerSocial(Bindings& b);
void BindHelper(Bindings& b);

void RegisterCoreBindings();

}  // namespace bingo
