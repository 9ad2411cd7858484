/*
 * Builds queue entries, moving the strings and callbacks in, and tells bundles from plain files by
 * name alone.
 */
#include "resources/MyLoadQuene.h"

#include <utility>

namespace bingo {

MyLoadQuene::MyLoadQuene(std::string host, std::string manifest, std::string name, std::string save,
                         std::function<void()> done, bool addToRecommend, int32_t uiId,
                         std::function<void(int32_t)> wholeOver)
    : AssetHost(std::move(host)),
      AssetsMainfiestName(std::move(manifest)),
      AssetName(std::move(name)),
      SaveLocalPath(std::move(save)),
      action(std::move(done)),
      isAddToRecommend(addToRecommend),
      systemUIId(uiId),
      theWholeABHasDownLoadOver(std::move(wholeOver)) {}

// The short form leaves the manifest name and theWholeABHasDownLoadOver empty; calling an empty
// std::function throws, so test it first.
MyLoadQuene::MyLoadQuene(std::string host, std::string name, std::string save, std::function<void()> done)
    : AssetHost(std::move(host)), AssetName(std::move(name)), SaveLocalPath(std::move(save)), action(std::move(done)) {}

// Case-sensitive and only at the end: "a.respak" matches, "a.respak.txt" does not.
bool MyLoadQuene::IsBundle() const { return AssetName.ends_with(".respak"); }

}  // namespace bingo
