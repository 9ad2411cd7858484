// Holds the texts of a user-info test panel and two message handlers that log what they receive;
// nothing registers them.
#pragma once

#if defined(BINGO_DEV_TOOLS)

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "network/Package.h"

namespace bingo {

class ShowUserInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> coinText1;
  engine::Ref<engine::Text> coinText2;
  engine::Ref<engine::Text> coinText3;

  // Reads an i32, an i16 (dropped) and a string from the current read position, and logs them.
  void Command_Login(const std::shared_ptr<Package>& pack);
  void Command_Login2(const std::shared_ptr<Package>& pack);

  static void Register();
};

}  // namespace bingo

#endif
