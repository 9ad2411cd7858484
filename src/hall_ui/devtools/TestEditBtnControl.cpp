/*
 * Wires the buttons of a developer panel to their actions and puts the panel into the hall scene.
 * A scene listener clones the template under the canvas; OnStart of the clone then binds the
 * handlers, and each click goes to the hall connection, the ad code or the social network. The
 * hall and ad managers are reached through global instances that may be null, so they are tested
 * at every click. The same actions are also registered as named operations.
 */
#if defined(BINGO_DEV_TOOLS)

#include "hall_ui/devtools/TestEditBtnControl.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/IronManager.h"
#include "network/NetLobby.h"
#include "sdk/AdsSdk.h"
#include "sdk/SocialSdk.h"

namespace bingo {

namespace {

void Click() { hall_links::PlayHallAudio(1, "Click_effect", false); }

// The field's text as a 32-bit whole number; an empty field reads "0" first.
std::optional<int32_t> ReadField(engine::InputField* field, const char* name) {
  // An unset field and unreadable text both end as nullopt after a warning, so the caller needs
  // one test only.
  if (!field) {
    engine::Log::Warning(std::string("TestEditBtnControl: no ") + name + "; nothing sent");
    return std::nullopt;
  }
  // The "0" is written into the field itself, so the tester sees the number that is sent.
  if (field->GetText().empty()) field->SetText("0");
  auto value = engine::ParseInt32(field->GetText());
  if (!value)
    engine::Log::Warning(std::string("TestEditBtnControl: ") + name + " \"" + field->GetText() +
                         "\" is not a 32-bit whole number; nothing sent");
  return value;
}

// An unset button is skipped, so a panel without it still starts. The handler holds owner as a raw
// pointer, so it must not run once the component is gone.
void Bind(const engine::Ref<engine::Button>& button, TestEditBtnControl* owner, void (TestEditBtnControl::*op)()) {
  if (button) button->onClick.Add(owner, [owner, op] { (owner->*op)(); });
}

// Id of the scene listener now installed, or -1 before the first install. It is kept because
// removal needs it.
int placementListener = -1;

}  // namespace

void TestEditBtnControl::TestEditBtnClick() {
  Click();
  if (TestEditBgImage) TestEditBgImage->SetActive(true);
}

void TestEditBtnControl::CloseBtnClick() {
  Click();
  if (TestEditBgImage) TestEditBgImage->SetActive(false);
}

void TestEditBtnControl::SureBtnClick() {
  Click();
  // Every field is read, so each empty one shows its "0".
  auto exp = ReadField(expField.Get(), "expField");
  auto ticket = ReadField(ticketField.Get(), "ticketField");
  auto item = ReadField(itemField.Get(), "itemField");
  // This tests for a missing value, not for zero. The texts "", "25" and "3" send 0, 25 and 3,
  // while "", "abc" and "3" send nothing.
  if (!exp || !ticket || !item) return;
  if (!NetLobby::Instance) {
    engine::Log::Warning("TestEditBtnControl: no hall connection; nothing sent");
    return;
  }
  NetLobby::Instance->SendTestEditMessage(*exp, *ticket, *item);
}

void TestEditBtnControl::OpenWSJ() {
  Click();
  if (!NetLobby::Instance) {
    engine::Log::Warning("TestEditBtnControl: no hall connection; request 7 not sent");
    return;
  }
  // The request is its command number alone; no body is written.
  Package pack(PackCommand::CS_TestOpenWSJ);
  NetLobby::Instance->SendPacket(pack);
}

void TestEditBtnControl::ClearFB() {
  Click();
  sdk::SocialNetwork::Instance().LogOut();
}

void TestEditBtnControl::ShowRewardVideo() {
  Click();
  engine::Log::Info("ShowRewardVideo  展示激励视频广告");
  // Without a manager the click still plays its sound and writes the log line, but no ad is
  // requested.
  if (IronManager::instanse) IronManager::instanse->ShowRewardVideo("Reward_main");
}

void TestEditBtnControl::ShowInterstitialDebugView() {
  Click();
  engine::Log::Info("ShowInterstitialDebugView  展示插屏广告");
  if (IronManager::instanse) IronManager::instanse->showInterstitialAd("Interstitial_return_main");
}

void TestEditBtnControl::LoadInterstitialBtnClick() {
  Click();
  engine::Log::Info("LoadInterstitialBtnClick  加载插屏广告");
  // Loading goes straight to the ad SDK, so unlike the two show actions it doesn't depend on
  // IronManager.
  sdk::Ads::Instance().LoadInterstitial();
}

void TestEditBtnControl::SendFirebaseMsgBtnClick() {}

void TestEditBtnControl::OnStart() {
  // The button on this component's own object opens the panel. The other buttons come from
  // registered fields.
  if (auto* own = Object().Get<engine::Button>()) own->onClick.Add(this, [this] { TestEditBtnClick(); });
  Bind(sureBtn, this, &TestEditBtnControl::SureBtnClick);
  Bind(closeBtn, this, &TestEditBtnControl::CloseBtnClick);
  Bind(clearFaceBook, this, &TestEditBtnControl::ClearFB);
  Bind(openWSJ, this, &TestEditBtnControl::OpenWSJ);
  Bind(RewardDebugViewBtn, this, &TestEditBtnControl::ShowRewardVideo);
  Bind(InterstitialDebugViewBtn, this, &TestEditBtnControl::ShowInterstitialDebugView);
  Bind(LoadInterstitialBtn, this, &TestEditBtnControl::LoadInterstitialBtnClick);
}

void TestEditBtnControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Leaves an existing registration as it is, so Register can be called repeatedly.
  if (registry.Find("TestEditBtnControl")) return;
  registry.Register<TestEditBtnControl>("TestEditBtnControl", "Behaviour")
      .Field("expField", &TestEditBtnControl::expField)
      .Field("ticketField", &TestEditBtnControl::ticketField)
      .Field("itemField", &TestEditBtnControl::itemField)
      .Field("sureBtn", &TestEditBtnControl::sureBtn)
      .Field("closeBtn", &TestEditBtnControl::closeBtn)
      .Field("TestEditBgImage", &TestEditBtnControl::TestEditBgImage)
      .Field("clearFaceBook", &TestEditBtnControl::clearFaceBook)
      .Field("openWSJ", &TestEditBtnControl::openWSJ)
      .Field("RewardDebugViewBtn", &TestEditBtnControl::RewardDebugViewBtn)
      .Field("InterstitialDebugViewBtn", &TestEditBtnControl::InterstitialDebugViewBtn)
      .Field("LoadInterstitialBtn", &TestEditBtnControl::LoadInterstitialBtn)
      .Field("SendFirebaseMsgBtn", &TestEditBtnControl::SendFirebaseMsgBtn)
      .Operation("TestEditBtnClick", &TestEditBtnControl::TestEditBtnClick)
      .Operation("CloseBtnClick", &TestEditBtnControl::CloseBtnClick)
      .Operation("SureBtnClick", &TestEditBtnControl::SureBtnClick)
      .Operation("OpenWSJ", &TestEditBtnControl::OpenWSJ)
      .Operation("ClearFB", &TestEditBtnControl::ClearFB)
      .Operation("ShowRewardVideo", &TestEditBtnControl::ShowRewardVideo)
      .Operation("ShowInterstitialDebugView", &TestEditBtnControl::ShowInterstitialDebugView)
      .Operation("LoadInterstitialBtnClick", &TestEditBtnControl::LoadInterstitialBtnClick)
      .Operation("SendFirebaseMsgBtnClick", &TestEditBtnControl::SendFirebaseMsgBtnClick);
}

void TestEditBtnBoolShow::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("TestEditBtnBoolShow")) return;
  registry.Register<TestEditBtnBoolShow>("TestEditBtnBoolShow", "Behaviour")
      .Field("testEditBtn", &TestEditBtnBoolShow::testEditBtn);
}

void InstallTestPanelPlacement() {
  // A runtime reset drops the scene listeners; a repeated call leaves exactly one.
  if (placementListener >= 0) engine::Scenes::RemoveActivatedListener(placementListener);
  // The returned id replaces the old one, which was removed just above; keeping the old id would
  // leave this listener impossible to remove later.
  placementListener = engine::Scenes::AddActivatedListener([](const std::string& scene) {
    // The listener hears of each activated scene, and this name is the only one that gets a panel.
    if (scene != "1Main") return;
    // Template and canvas are looked up at each activation instead of being kept, so no pointer to
    // the canvas of an earlier scene is held.
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(TestEditBtnControl::kTemplate);
    engine::SceneObject* canvas = engine::SceneObject::FindGlobal("Canvas");
    // Either one missing only costs the test panel; the hall itself goes on.
    if (!prefab || !canvas) {
      engine::Log::Info("TestEditPanel: no template or no \"Canvas\" in the hall; no test panel");
      return;
    }
    engine::Clone(prefab, canvas, engine::Placement::KeepLocal);
  });
}

}  // namespace bingo

#endif
