// The script API's windows over the pop-up layer: its dimmed background, the shop and reconnection
// windows, a window of a bundle on the middle canvas, and the built-in burst effect. Compiled code
// calls them by these names too.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace bingo::LuaCallVelk {

// MidCanvasControl's blackBg; null while there is no pop-up layer.
engine::Ref<engine::SceneObject> GetMidCanvasBlackBg();
// "ShopPrefabUI" of the shop bundle under the dimmed background, with the click sound. A bundle not
// cached is read from the persistent data folder and closed once the window is up.
void ShowShop();
// "reconnection" of the reconnection bundle, like the shop without the sound; a bundle it read itself
// is closed 0.2 s after the window came up.
void ShowReconnection();
// The window prefabName of the bundle abLocalPath under the pop-up layer's canvas ("MidCanvas") itself;
// a bundle read from the persistent data folder is cached under the current game.
void ShowPushPrefabView(const std::string& abLocalPath, const std::string& prefabName);
// A copy of the built-in effect "effect/1003" at its picture's own size, under obj, keeping its local
// layout.
void ShowBoom(engine::SceneObject* obj);

}  // namespace bingo::LuaCallVelk
