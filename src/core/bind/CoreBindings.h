// The script side of the root layer: GameManager's fields and members, the Helper tweens, the scene
// jumps and the growing input field. Added once per run; every open state and every later one gets them.
#pragma once

namespace bingo {

class Bindings;
void BindGameManagerCore(Bindings& b);
void BindGameManagerSocial(Bindings& b);
void BindHelper(Bindings& b);
void BindGameNetStatu(Bindings& b);
void BindBundle(Bindings& b);
void BindGameManagerRoot(Bindings& b);
void BindLuaCallVelkScenes(Bindings& b);
void BindLuaCallVelkRootObject(Bindings& b);
void BindInputFieldScaler2(Bindings& b);

void BindGameUpdate(Bindings& b);
void BindMyIO(Bindings& b);
void BindHelperFiles(Bindings& b);
void BindLoadManager(Bindings& b);
void BindGameManagerLinks(Bindings& b);
void BindGameManagerRound(Bindings& b);
void BindGameManagerCompensation(Bindings& b);

void RegisterCoreBindings();

}  // namespace bingo
