/*
 * Connects three buttons to the social calls, of which only sharing has a visible effect. Share
 * builds the store page address from the current settings and passes it to MyFB with a description
 * and a picture; the answers only reach the log.
 */
#include "hall_ui/FBInvitation.h"

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "network/MyFB.h"
#include "network/PrefsKeys.h"
#include "sdk/TokenRedaction.h"

namespace bingo {

void FBInvitation::OnStart() {
  if (btn1) btn1->onClick.Add(this, [this] { GetFriend(); });
  if (btn2) btn2->onClick.Add(this, [this] { Invitation(); });
  if (btn3) btn3->onClick.Add(this, [this] { Share(); });
}

void FBInvitation::GetFriend() { engine::Prefs::GetString(PrefsKeys::kUserFBId); }

// The application id is percent-encoded because it becomes a query value; the host comes from the
// settings, so the page follows the configured store.
std::string FBInvitation::StorePageUrl() {
  const engine::Settings& settings = engine::Settings::Current();
  return settings.storeWebHost + "/store/apps/details?id=" + engine::PercentEncode(settings.applicationId);
}

void FBInvitation::Share() {
  const std::string page = StorePageUrl();
  const std::string description = "android:<a href=\"" + page + "\">\niOS:敬请期待";
  const std::string picture = engine::Settings::Current().shareServerHost + "/bingo/headimage/tx_1.jpg";
  // Both callbacks capture nothing from this component, so they can still run after the screen is
  // gone.
  MyFB::FBShareLink(
      page, "ShareLink", description, picture, [](std::string postId) { engine::Log::Info("postId:" + postId); },
      [](bool isCancel, std::string errorInfo) {
        engine::Log::Info(std::string("isCancel:") + (isCancel ? "true" : "false") + "  errorInfo:" + errorInfo);
      });
}

void FBInvitation::OnFBInvitedSucceed(const std::string& result) { engine::Log::Info(result); }

void FBInvitation::HandleResult(const sdk::GraphResult& result) {
  // The raw answer of the social service can carry access tokens, so it passes through the
  // redaction before it reaches the log.
  engine::Log::Info("result:" + sdk::RedactTokens(result.rawResult));
}

void FBInvitation::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call ends here, so the type is registered once.
  if (registry.Find("FBInvitation")) return;
  registry.Register<FBInvitation>("FBInvitation", "Behaviour")
      .Field("btn1", &FBInvitation::btn1)
      .Field("btn2", &FBInvitation::btn2)
      .Field("btn3", &FBInvitation::btn3)
      .Operation("GetFriend", &FBInvitation::GetFriend)
      .Operation("Invitation", &FBInvitation::Invitation)
      .Operation("Share", &FBInvitation::Share);
}

}  // namespace bingo
