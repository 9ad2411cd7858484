/*
 * Turns a hall message packet into a timed banner. The active flag of MsgModel doubles as the busy
 * mark: ShowMsg sets it once its checks have passed, and the end of the image's fade-out clears
 * it. The packet handler is added in OnStart and removed in OnDestroy with an equally built
 * handler.
 */
#include "hall_ui/ShowHalloweenMsg.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "network/NetEventHandler.h"

namespace bingo {

namespace {

PackageEventHandler MsgHandler(ShowHalloweenMsg* owner) {
  return PackageEventHandler::Of(owner, "ShowMsg", &ShowHalloweenMsg::ShowMsg);
}

}  // namespace

void ShowHalloweenMsg::ShowMsg(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->ResetLocalMessage();
  const std::string message = pack->ReadString();
  if (!MsgModel) {
    engine::Log::Warning("ShowHalloweenMsg: no banner for \"" + message + "\"");
    return;
  }
  if (MsgModel->ActiveSelf()) {
    engine::Log::Info("ShowHalloweenMsg: a banner shows; \"" + message + "\" is dropped");
    return;
  }
  auto* image = MsgModel->Get<engine::Image>();
  // Checked before the banner is activated: the image's fade-out is what hides it again, so a
  // banner without an image would stay up and block every later message.
  if (!image) {
    engine::Log::Warning("ShowHalloweenMsg: the banner \"" + MsgModel->Name() + "\" has no image; \"" + message +
                         "\" is dropped");
    return;
  }
  MsgModel->SetActive(true);
  if (ShowText) {
    ShowText->SetText(message);
    ShowText->SetColor(engine::Color{1, 1, 1, 1});
  }
  image->SetColor(engine::Color{0, 0, 0, kBannerAlpha});
  engine::SceneObject* first = MsgModel->ChildCount() > 0 ? MsgModel->Child(0) : nullptr;
  auto* text = first ? first->Get<engine::Text>() : nullptr;

  // The image already has this alpha, so the first tween goes from 0.6 to 0.6 and serves as a
  // two-second hold.
  engine::Tween imageIn = engine::Tweens::Fade(*image, kBannerAlpha, kFadeIn);
  engine::Tween imageOut = engine::Tweens::Fade(*image, 0, kFadeOut);
  // Captures the banner reference and not this component, so the callback does not depend on the
  // component still being there.
  imageOut.OnComplete([banner = MsgModel] {
    if (banner) banner->SetActive(false);
  });
  engine::Sequence sequence = engine::Tweens::NewSequence();
  if (text) {
    // Join runs a tween beside the one just appended: text and image share 0 to 2 s, then share 2
    // to 2.2 s.
    sequence.Append(engine::Tweens::Fade(*text, 1, kFadeIn)).Join(imageIn);
    sequence.Append(engine::Tweens::Fade(*text, 0, kFadeOut)).Join(imageOut);
  } else {
    // Without a text on the first child the image alone keeps the same timing, 2 s and then 0.2 s.
    sequence.Append(imageIn).Append(imageOut);
  }
}

void ShowHalloweenMsg::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::CC_ShowHallMsg, MsgHandler(this));
  registered_ = true;
}

void ShowHalloweenMsg::OnDestroy() {
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_ShowHallMsg, MsgHandler(this));
  registered_ = false;
}

void ShowHalloweenMsg::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowHalloweenMsg")) return;
  registry.Register<ShowHalloweenMsg>("ShowHalloweenMsg", "Behaviour")
      .Field("MsgModel", &ShowHalloweenMsg::MsgModel)
      .Field("ShowText", &ShowHalloweenMsg::ShowText);
}

}  // namespace bingo
