/*
 * Moves effect objects between an idle and an in-use list, kept per name in objDict. PopPool takes
 * from the idle list first and falls back on the built-in template; PushPool puts the object back,
 * so the next PopPool of that name needs no load.
 */
#include "room/EffectPool.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

namespace bingo {

namespace {

bool Holds(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::Ref<engine::SceneObject>& obj) {
  return std::find(list.begin(), list.end(), obj) != list.end();
}

}  // namespace

engine::SceneObject* EffectPool::PopPool(const std::string& name) {
  std::shared_ptr<PoolObj>& pool = objDict[name];
  if (!pool) pool = std::make_shared<PoolObj>();
  engine::Ref<engine::SceneObject> obj;
  if (!pool->idleList.empty()) {
    obj = pool->idleList.back();
    pool->idleList.pop_back();
  } else {
    auto asset = engine::Resources::Load<engine::TemplateAsset>(name);
    if (!asset) {
      engine::Log::Error("EffectPool: no built-in template \"" + name + "\"");
      return nullptr;
    }
    if (std::find(pool->loaded.begin(), pool->loaded.end(), asset) == pool->loaded.end()) pool->loaded.push_back(asset);
    obj = asset->Root();
  }
  // Two pops with no push between them can yield the same template root, which is then listed
  // once.
  if (obj && !Holds(pool->useList, obj)) pool->useList.push_back(obj);
  return obj.Get();
}

void EffectPool::PushPool(const std::string& name, engine::SceneObject* obj) {
  engine::Ref<engine::SceneObject> ref(obj);
  auto found = objDict.find(name);
  // A name that was never popped gets its pool here, with the object idle at once.
  if (found == objDict.end() || !found->second) {
    auto pool = std::make_shared<PoolObj>();
    pool->idleList.push_back(ref);
    objDict[name] = pool;
    return;
  }
  PoolObj& pool = *found->second;
  if (auto used = std::find(pool.useList.begin(), pool.useList.end(), ref); used != pool.useList.end())
    pool.useList.erase(used);
  // An object pushed twice stays one idle entry, so two pops in a row cannot both take it from
  // this list.
  if (!Holds(pool.idleList, ref)) pool.idleList.push_back(ref);
}

void EffectPool::ResetForTests() { objDict.clear(); }

}  // namespace bingo
