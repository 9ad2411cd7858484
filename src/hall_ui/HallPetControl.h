// The pet button of the hall: a tap asks the download queue for the current round's pet pack. The pet
// window opens only when the pack is already local; a tap that starts the download opens nothing, and
// the next tap finds the pack and opens it.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class HallPetControl : public engine::Behaviour {
 public:
  static constexpr const char* kBundlePath = "UI/UIPet/uipet.respak";
  static constexpr const char* kTemplate = "Pet";

  void BtnClick();
  void DownLoadEnd();
  void DownLoadFail();
  void EndWithOutDownLoad();

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
