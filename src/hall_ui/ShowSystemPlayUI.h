// The hall's loader for the system-play features: it loads their bundle (kept here, not in the bundle
// cache) and their table, and keeps both for the scripts; it builds nothing itself.
#pragma once

#include <memory>

#include "config/CsvMgr.h"
#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace bingo {

class ShowSystemPlayUI : public engine::Behaviour {
 public:
  static constexpr const char* kBundlePath = "SystemPlay/systemplay.respak";
  static constexpr const char* kTablePath = "config/SystenPlay.csv";

  std::shared_ptr<engine::Bundle> assetBundle;
  // The component itself unless something set it before creation ended.
  engine::Ref<ShowSystemPlayUI> Instance;
  // The rows of the last good read of the system-play table; empty until then.
  CsvRows systemplayTable = CsvMgr::Empty();

  engine::Routine LoadAB();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  engine::Routine Begin();
};

}  // namespace bingo
