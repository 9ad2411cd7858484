/*
 * Logs the content of two test messages and registers the panel's text fields by name.
 */
#if defined(BINGO_DEV_TOOLS)

#include "hall_ui/devtools/ShowUserInfo.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void ShowUserInfo::Command_Login(const std::shared_ptr<Package>& pack) {
  engine::Log::Info("收到消息：Command_Login");
  if (!pack) return;
  int32_t id = pack->ReadInt();
  // The value is dropped, but reading it moves the position past the short, so the string read
  // next starts at the right byte.
  pack->ReadShort();
  std::string name = pack->ReadString();
  engine::Log::Info(std::to_string(id) + " " + name);
}

void ShowUserInfo::Command_Login2(const std::shared_ptr<Package>&) { engine::Log::Info("收到消息：Command_Login2"); }

void ShowUserInfo::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call returns here, so the type is registered once.
  if (registry.Find("ShowUserInfo")) return;
  registry.Register<ShowUserInfo>("ShowUserInfo", "Behaviour")
      .Field("nameText", &ShowUserInfo::nameText)
      .Field("coinText1", &ShowUserInfo::coinText1)
      .Field("coinText2", &ShowUserInfo::coinText2)
      .Field("coinText3", &ShowUserInfo::coinText3);
}

}  // namespace bingo

#endif
