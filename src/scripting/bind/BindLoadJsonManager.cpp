// The notice reader for scripts: the component by its registry name, its notices per URL and the
// download that calls the script back once the notice is stored.
#include "config/LoadJsonManager.h"

#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindLoadJsonManager(Bindings& b) {
  b.Class<NoticeModel>("NoticeModel").Property("isOpen", &NoticeModel::isOpen).Property("msg", &NoticeModel::msg);
  b.Class<LoadJsonManager, engine::Behaviour>("LoadJsonManager")
      .ReadOnly("dic", [](LoadJsonManager& m) { return m.dic; })
      .Method("GetJsonWithUrl", &LoadJsonManager::GetJsonWithUrl)
      .Method("GetModel", &LoadJsonManager::GetModel);
}

}  // namespace bingo::bind
