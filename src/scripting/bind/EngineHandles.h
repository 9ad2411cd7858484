// How the engine's types that are no life-tracked objects cross into Lua: a transform travels as a
// handle on its scene object (so a destroyed object's transform is never touched), and an asset as the
// class of its kind. Binding files of engine types include this before using these types.
#pragma once

#include <lua.hpp>

#include <memory>

#include "engine/scene/Assets.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/Bindings.h"

namespace bingo {

// A transform as scripts hold it. One handle per live object while Lua holds it, so handles compare
// and key tables like the object.
struct TransformRef {
  engine::Ref<engine::SceneObject> object;
  // Raises "Transform was destroyed" once the object is gone.
  engine::Transform& Get() const;
  static std::shared_ptr<TransformRef> For(engine::SceneObject& object);
};

// An asset result pushed as the class of its kind (Sprite, TemplateAsset, TextAsset, ...).
struct AnyAsset {
  std::shared_ptr<engine::Asset> asset;
};

namespace bridge {
void PushTransform(lua_State* L, engine::Transform* t);
void PushAsset(lua_State* L, const std::shared_ptr<engine::Asset>& asset);
}  // namespace bridge

template <>
struct Conv<engine::Transform> {
  static const char* Name() { return "Transform"; }
  static bool Is(lua_State* L, int i) { return ObjConv<TransformRef>::Is(L, i); }
  static engine::Transform& Get(lua_State* L, int i) { return ObjConv<TransformRef>::Get(L, i).Get(); }
  static void Push(lua_State* L, const engine::Transform& t) {
    bridge::PushTransform(L, const_cast<engine::Transform*>(&t));
  }
};

template <>
struct Conv<engine::Transform*> {
  static const char* Name() { return "Transform"; }
  static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || ObjConv<TransformRef>::Is(L, i); }
  static engine::Transform* Get(lua_State* L, int i) {
    return lua_isnil(L, i) ? nullptr : &ObjConv<TransformRef>::Get(L, i).Get();
  }
  static void Push(lua_State* L, engine::Transform* t) { bridge::PushTransform(L, t); }
};

template <>
struct Conv<AnyAsset> {
  static const char* Name() { return "asset"; }
  static bool Is(lua_State*, int) { return false; }
  static AnyAsset Get(lua_State*, int) { return {}; }
  static void Push(lua_State* L, const AnyAsset& a) { bridge::PushAsset(L, a.asset); }
};

// Engine-type binders, added to every state by RegisterEngineBindings.
void BindVector2(Bindings& b);
void BindVector3(Bindings& b);
void BindColor(Bindings& b);
void BindAssetType(Bindings& b);
void BindAssets(Bindings& b);
void BindTime(Bindings& b);
void BindComponent(Bindings& b);
void BindSceneObject(Bindings& b);
void BindTransform(Bindings& b);

// Adds the engine-type binders once per process; every open state and every later one gets them.
void RegisterEngineBindings();

}  // namespace bingo
