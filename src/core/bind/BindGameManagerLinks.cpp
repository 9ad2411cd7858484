// The root object's start-up status line and resource version, kept by the resource layer.
#include "core/GameManager.h"
#include "core/bind/CoreBindings.h"
#include "resources/ResourceLinks.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindGameManagerLinks(Bindings& b) {
  using GM = GameManager;
  b.Class<GM, engine::Behaviour>("GameManager")
      .Property(
          "loadShowTips", [](GM&) { return ResourceLinks::loadShowTips; },
          [](GM&, std::string text) { ResourceLinks::SetStatus(text); })
      .Property(
          "serverVersionStr", [](GM&) { return ResourceLinks::serverVersionStr; },
          [](GM&, std::string text) { ResourceLinks::serverVersionStr = std::move(text); });
}

}  // namespace bingo
