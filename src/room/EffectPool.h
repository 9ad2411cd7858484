// A process-wide pool of effect objects by resource name: an effect handed back after use is handed
// out again instead of being loaded anew. Only the game scripts call it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class TemplateAsset;
}

namespace bingo {

struct PoolObj {
  // Ready to hand out, last in first out.
  std::vector<engine::Ref<engine::SceneObject>> idleList;
  // Handed out and not yet returned.
  std::vector<engine::Ref<engine::SceneObject>> useList;
  // The templates whose root objects this pool has handed out: a root lives as long as its template.
  std::vector<std::shared_ptr<engine::TemplateAsset>> loaded;
};

class EffectPool {
 public:
  // Entries are made on first use and never removed.
  static inline std::map<std::string, std::shared_ptr<PoolObj>> objDict;

  // The last idle object of the name, else the built-in template's own root object (not a copy:
  // callers clone it); null, and logged, when there is no such template.
  static engine::SceneObject* PopPool(const std::string& name);
  static void PushPool(const std::string& name, engine::SceneObject* obj);

  static void ResetForTests();
};

}  // namespace bingo
