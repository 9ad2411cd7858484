// MyLoadQuene for scripts: both constructors and every field.
#include "resources/MyLoadQuene.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"

namespace bingo {

void BindMyLoadQuene(Bindings& b) {
  using Q = MyLoadQuene;
  // The two constructors are told apart by their argument lists. The long form takes four strings,
  // the action, a flag, an id and a callback that receives an int; the short form takes three
  // strings and the action. The fields stay open afterwards, so a script can fill in the rest on
  // the finished object.
  b.Class<Q>("MyLoadQuene")
      .Constructors<Q(std::string, std::string, std::string, std::string, std::function<void()>, bool, int32_t,
                      std::function<void(int32_t)>),
                    Q(std::string, std::string, std::string, std::function<void()>)>()
      .Property("AssetHost", &Q::AssetHost)
      .Property("AssetsMainfiestName", &Q::AssetsMainfiestName)
      .Property("AssetName", &Q::AssetName)
      .Property("SaveLocalPath", &Q::SaveLocalPath)
      .Property("action", &Q::action)
      .Property("isAddToRecommend", &Q::isAddToRecommend)
      .Property("systemUIId", &Q::systemUIId)
      .Property("versionBytes", &Q::versionBytes)
      .Property("theWholeABHasDownLoadOver", &Q::theWholeABHasDownLoadOver);
}

}  // namespace bingo
