/*
 * Turns engine transforms and assets into Lua values and registers the engine-type binders.
 * PushTransform asks TransformRef::For for the object's handle, which a weak table shares between
 * pushes, and ties the Lua box to the object's life token. PushAsset picks the Lua class from the
 * asset's kind. Both push nil for a null pointer.
 */
#include "scripting/bind/EngineHandles.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/scene/Template.h"
#include "scripting/bind/BindWidgets.h"

namespace bingo {

namespace {
// Object id -> the handle Lua holds, so one object has one handle while any script keeps it.
std::unordered_map<uint64_t, std::weak_ptr<TransformRef>>& Handles() {
  static std::unordered_map<uint64_t, std::weak_ptr<TransformRef>> handles;
  return handles;
}
// Table size at which For next clears expired entries. After a sweep it becomes twice the number
// of survivors, but at least 64: 50 survivors give 100, 10 give 64.
size_t sweepAt = 64;
}  // namespace

engine::Transform& TransformRef::Get() const {
  engine::SceneObject* o = object.Get();
  if (!o) throw ScriptError("Transform was destroyed");
  return o->GetTransform();
}

std::shared_ptr<TransformRef> TransformRef::For(engine::SceneObject& object) {
  auto& handles = Handles();
  auto& slot = handles[object.Id()];
  // A new slot and one whose handle has expired both lock to null, so either falls through and
  // gets a fresh handle.
  if (auto live = slot.lock()) return live;
  auto made = std::make_shared<TransformRef>(TransformRef{engine::Ref<engine::SceneObject>(&object)});
  slot = made;
  if (handles.size() >= sweepAt) {
    // The new entry survives this sweep because made still owns its handle.
    for (auto it = handles.begin(); it != handles.end();) it = it->second.expired() ? handles.erase(it) : ++it;
    sweepAt = std::max<size_t>(64, handles.size() * 2);
  }
  return made;
}

namespace bridge {

void PushTransform(lua_State* L, engine::Transform* t) {
  if (!t) {
    lua_pushnil(L);
    return;
  }
  Conv<std::shared_ptr<TransformRef>>::Push(L, TransformRef::For(t->Object()));
  // The box follows its object's life, so a held handle answers IsNull once the object is gone.
  if (Box* b = ToBox(L, -1); b && !b->life) b->life = t->Object().Token();
}

void PushAsset(lua_State* L, const std::shared_ptr<engine::Asset>& asset) {
  if (!asset) {
    lua_pushnil(L);
    return;
  }
  // The reported kind must match the asset's real type, since a mismatched dynamic cast yields a
  // null pointer instead of an error.
  switch (asset->Kind()) {
    case engine::AssetKind::Sprite:
      return Conv<std::shared_ptr<engine::Sprite>>::Push(L, std::dynamic_pointer_cast<engine::Sprite>(asset));
    case engine::AssetKind::Texture:
      return Conv<std::shared_ptr<engine::Texture>>::Push(L, std::dynamic_pointer_cast<engine::Texture>(asset));
    case engine::AssetKind::Template:
      return Conv<std::shared_ptr<engine::TemplateAsset>>::Push(L,
                                                                std::dynamic_pointer_cast<engine::TemplateAsset>(asset));
    case engine::AssetKind::Text:
      return Conv<std::shared_ptr<engine::TextAsset>>::Push(L, std::dynamic_pointer_cast<engine::TextAsset>(asset));
    case engine::AssetKind::Audio:
      return Conv<std::shared_ptr<engine::AudioClip>>::Push(L, std::dynamic_pointer_cast<engine::AudioClip>(asset));
    // Kinds without a case of their own are pushed as the base Asset class.
    default:
      return Conv<std::shared_ptr<engine::Asset>>::Push(L, asset);
  }
}

}  // namespace bridge

void RegisterEngineBindings() {
  static std::once_flag once;
  // A thread that arrives during the first run waits until all the binders are added.
  std::call_once(once, [] {
    Bindings::Add("Vector2", &BindVector2);
    Bindings::Add("Vector3", &BindVector3);
    Bindings::Add("Color", &BindColor);
    Bindings::Add("AssetType", &BindAssetType);
    Bindings::Add("Assets", &BindAssets);
    Bindings::Add("Time", &BindTime);
    Bindings::Add("Component", &BindComponent);
    Bindings::Add("SceneObject", &BindSceneObject);
    Bindings::Add("Transform", &BindTransform);
    Bindings::Add("Graphic", &BindGraphic);
    Bindings::Add("Image", &BindImage);
    Bindings::Add("Text", &BindText);
    Bindings::Add("Button", &BindButton);
    Bindings::Add("Toggle", &BindToggle);
    Bindings::Add("Slider", &BindSlider);
    Bindings::Add("InputField", &BindInputField);
    Bindings::Add("CanvasGroup", &BindCanvasGroup);
    Bindings::Add("Tween", &BindTween);
  });
}

}  // namespace bingo
