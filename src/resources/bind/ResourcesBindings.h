// The script side of the bundle cache (the ABName table and the bundle-asset getters of LuaCallVelk)
// and the pack family: the level queue and jobs, the activity updater, the per-game script sets and
// the notice window.
// Added at start-up; every open state and every later one gets them.
#pragma once

namespace bingo {

class Bindings;
void BindABName(Bindings& b);
void BindLuaCallVelkAssets(Bindings& b);
void BindCheckActiveManager(Bindings& b);
void BindMyLoadQuene(Bindings& b);
void BindLoadAssetBundle2(Bindings& b);
void BindGoToGoogleUpdate(Bindings& b);
void BindCheckPointType(Bindings& b);
void BindDownLoadModelType(Bindings& b);
void BindCheckPointManager(Bindings& b);
void BindDownLoadManager(Bindings& b);
void BindQuilHotfix(Bindings& b);
void BindShowNextVersion(Bindings& b);

void RegisterResourcesBindings();

}  // namespace bingo
