/*
 * Logs the player in and lets the hall appear. Three paths here lead to SendLoginMessageToServer:
 * the guest button directly, the social button through the SDK login and a profile request, and
 * AutoFBLogin with the id kept in Prefs. They meet in Command_Login2, which releases the hall load
 * begun in OnStart. The remembered path hides the buttons, so it is timed, and a time-out or a
 * server error brings them back through GiveButtonsBack. Network handlers are built from a raw
 * this and must be removed before the panel goes; SDK answers are checked with Alive instead.
 */
#include "core/Login.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "sdk/TokenRedaction.h"

namespace bingo {

namespace {

#if defined(BINGO_DEV_TOOLS)
// Turns the build switch into an ordinary argument, so DevServerList compiles in both builds and
// can be called with either value.
constexpr bool kDevToolsBuilt = true;
#else
constexpr bool kDevToolsBuilt = false;
#endif

// The login funnel events stop after the first login reply of the installation.
void Funnel(const char* event) {
  if (engine::Prefs::GetInt(PrefsKeys::kHasGetForTab) != 1) RecordPush::SF_Custom(event);
}

void ClickSound() {
  if (GameManager::Instance) GameManager::Instance->PlayHallAudio(1, "Click_effect", false);
}

// An unset reference is skipped, so a panel with missing widgets still works. The choice is made
// at compile time: a scene object is switched itself, a component through the object it sits on,
// and the branch not taken is never instantiated for T.
template <class T>
void SetActive(const engine::Ref<T>& ref, bool active) {
  if (!ref) return;
  if constexpr (std::is_same_v<T, engine::SceneObject>) {
    ref->SetActive(active);
  } else {
    ref->Object().SetActive(active);
  }
}

// A reference can still be set while its panel is already marked for destruction, so both are
// tested before an SDK answer touches the panel.
bool Alive(const engine::Ref<Login>& panel) { return panel && !panel->IsMarkedForDestroy(); }

// Adding and removing both go through this helper, so they always pass the same target, name and
// method. RefusedHandler does the same for the refusal.
PackageEventHandler LoginHandler(Login* self) {
  return PackageEventHandler::Of(self, "Command_Login2", &Login::Command_Login2);
}
PackageEventHandler RefusedHandler(Login* self) {
  return PackageEventHandler::Of(self, "RememberedLoginRefused", &Login::RememberedLoginRefused);
}

}  // namespace

std::vector<std::string> Login::DevServerList(const std::vector<std::string>& entries, bool devToolsBuilt) {
  // Internal hosts never reach a release build's screen.
  if (!devToolsBuilt) return {};
  return entries;
}

void Login::OnCreate() {
  // The iOS-only group shows on the "ios" identity; a remembered login hides it anyway.
  SetActive(ForIosObj, engine::Device::Platform() == "ios");
  auto& social = sdk::SocialNetwork::Instance();
  // An SDK that is already up only gets ActivateApp here. InitCallback, which starts the
  // remembered login, runs from the answer to Init.
  if (social.IsInitialized()) {
    engine::Log::Info("Facebook SDK is already initialized");
    social.ActivateApp();
  } else {
    engine::Log::Info("Facebook SDK is not initialized");
    engine::Ref<Login> self(this);
    social.Init(
        [self] {
          if (Alive(self)) self->InitCallback();
        },
        [self](bool isGameShown) {
          if (Alive(self)) self->OnHideCorvane(isGameShown);
        });
  }
  engine::Log::Info("Facebook graph API version: " + social.GraphApiVersion());
}

void Login::InitCallback() {
  auto& social = sdk::SocialNetwork::Instance();
  if (!social.IsInitialized()) {
    engine::Log::Info("Failed to Initialize the Facebook SDK");
    return;
  }
  engine::Log::Info("Success to Initialize the Facebook SDK");
  social.ActivateApp();
  StartRoutine(AutoFBLogin());
}

void Login::OnHideCorvane(bool isGameShown) {
  // The connection's timers run on unscaled time: hiding the game does not hold them.
  engine::Time::SetScale(isGameShown ? 1.0 : 0.0);
}

void Login::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::SC_Login_Ret, LoginHandler(this));
  // Tells OnDestroy that there is a handler to remove; a panel destroyed before OnStart has none.
  loginRegistered_ = true;
  FillDropDown();
  if (dropDown) dropDown->onValueChanged.Add(this, [this](int index) { UpdateText(index); });
  if (facebookBtn) facebookBtn->onClick.Add(this, [this] { FaceBookClick(); });
  if (touristBtn) touristBtn->onClick.Add(this, [this] { LoginAndChanceScene(); });
  // A missing hall scene is logged by the load; the panel stays usable.
  async = engine::Scenes::LoadInBackground("1Main", true);
}

void Login::FillDropDown() {
  std::vector<std::string> entries = DevServerList(engine::Settings::Current().devServerEntries, kDevToolsBuilt);
  if (entries.empty()) {
    SetActive(dropDown, false);
    SetActive(ipInputText, false);
    return;
  }
  if (dropDown) {
    dropDown->ClearOptions();
    dropDown->AddOptions(entries);
    // Selects the first entry without running UpdateText, so the text field is filled separately
    // below.
    dropDown->SetValueWithoutNotify(0);
    dropDown->RefreshShownValue();
  }
  if (ipInputText) ipInputText->SetText(entries.front());
}

void Login::UpdateText(int index) {
  // Only shown: the connection's address comes from the settings and the server address table.
  std::string caption = dropDown ? dropDown->Caption() : std::string();
  if (ipInputText) ipInputText->SetText(caption);
  engine::Log::Info("UpdateText " + std::to_string(index) + " dropDown:" + caption +
                    "  ipInputText:" + (ipInputText ? ipInputText->GetText() : std::string()));
}

void Login::LoginAndChanceScene() {
  Funnel("1ClickGusetLoginCompleted");
  ClickSound();
  // The click is counted and heard even without an open hall connection, but nothing is sent and
  // BeginNetToSever is not called, so no busy state is left waiting for a reply.
  if (!NetLobby::hallNetHasOpen || !NetLobby::Instance) {
    engine::Log::Info("NetLobby.hallNetHasOpen == false");
    return;
  }
  engine::Log::Info("LoginAndChanceScene: guest login");
  NetLobby::Instance->SendLoginMessageToServer("", "");
  if (NetToSever::Instance) NetToSever::Instance->BeginNetToSever();
}

void Login::FaceBookClick() {
  Funnel("1ClickFBLoginCompleted");
  ClickSound();
  sdk::SocialNetwork::Instance().LogInWithReadPermissions(
      {"public_profile", "email"}, [self = engine::Ref<Login>(this)](const sdk::LoginResult& result) {
        if (Alive(self)) self->AuthCallback(result);
      });
  engine::Log::Info("FaceBookClick");
}

void Login::AuthCallback(const sdk::LoginResult& result) {
  auto& social = sdk::SocialNetwork::Instance();
  // A real SDK announces no secrets: the token is masked from here on in every sink.
  if (result.accessToken) engine::Log::AddSecret(result.accessToken->tokenString);
  const bool loggedIn = social.IsLoggedIn();
  engine::Log::Info(std::string("FB.IsLoggedIn:") + (loggedIn ? "true" : "false") + "  result:" +
                    sdk::RedactTokens(result.rawResult));
  // Success is judged by the SDK's own state and current token; the result passed in is only
  // masked and logged.
  auto token = social.CurrentAccessToken();
  if (!loggedIn || !token) {
    Funnel("1FBAuthoCancel");
    engine::Log::Info("User cancelled login");
    return;
  }
  Funnel("1FBAuthoSuccess");
  // Masked again because the current token is read separately from the one in the result. It has
  // to precede any later log line that could contain it.
  engine::Log::AddSecret(token->tokenString);
  engine::Log::Info("UserId:" + token->userId);
  for (const std::string& permission : token->permissions) engine::Log::Info("perm:" + permission);
  if (NetToSever::Instance) NetToSever::Instance->BeginNetToSever();
  engine::Ref<Login> self(this);
  social.GraphGet("/" + token->userId + "/", [self](const sdk::GraphResult& graph) {
    if (Alive(self)) self->ProfileCallback(graph);
  });
  social.GraphGet("/me/picture", [self](const sdk::GraphResult& graph) {
    if (Alive(self)) self->ProfilePhotoCallback(graph);
  });
  Player::iconFBId = token->userId;
  Player::isFBLogin = true;
  // ProfileCallback reads this id back to send it with the name, so it must be stored before the
  // profile answer is handled. It is also what makes AutoFBLogin act on a later run.
  engine::Prefs::SetString(PrefsKeys::kUserFBId, token->userId);
}

void Login::ProfileCallback(const sdk::GraphResult& result) {
  engine::Log::Info("ProfileCallback: " + sdk::RedactTokens(result.rawResult) +
                    (result.error.empty() ? std::string() : "  error:" + result.error));
  // Nothing is sent for an unusable answer; the busy overlay ends by its own time-out.
  if (!result.error.empty() || result.rawResult.empty()) return;
  // With exceptions turned off, malformed text yields a discarded value, which fails the is_object
  // test like any other non-object.
  auto json = nlohmann::json::parse(result.rawResult, nullptr, false);
  if (!json.is_object()) return;
  auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return;
  std::string text = name->get<std::string>();
  engine::Log::Info("name:" + text);
  if (NetLobby::Instance)
    NetLobby::Instance->SendLoginMessageToServer(engine::Prefs::GetString(PrefsKeys::kUserFBId), text);
}

void Login::ProfilePhotoCallback(const sdk::GraphResult& result) {
  engine::Log::Info("ProfilePhotoCallback: " + sdk::RedactTokens(result.rawResult));
}

engine::Routine Login::AutoFBLogin() {
  const std::string UserFBId = engine::Prefs::GetString(PrefsKeys::kUserFBId);
  engine::Log::Info("AutoFBLogin UserFBId:" + UserFBId);
  if (UserFBId.empty()) co_return;
  SetActive(touristBtn, false);
  SetActive(facebookBtn, false);
  if (displayText) {
    displayText->SetText("Logining...");
    displayText->Object().SetActive(true);
  }
  // Hands control back until the end of the frame, after the buttons are hidden and the text is
  // set; the rest runs when the routine resumes.
  co_await engine::EndOfFrame();
  if (GameManager::Instance) GameManager::Instance->RefreshFBAccessToken();
  Player::isFBLogin = true;
  SetActive(ForIosObj, false);
  // The wait starts before the request, so the refusal handler is in place when an answer comes.
  // If there is no NetLobby, nothing is sent and the time-out still restores the buttons.
  StartRememberedWait();
  // The request carries the SDK's current token: the session it kept from the last run.
  if (NetLobby::Instance) NetLobby::Instance->SendLoginMessageToServer(UserFBId, "");
}

void Login::StartRememberedWait() {
  // The handler is added only on the first call; a repeated call just restarts the clock.
  if (!waitingRemembered_) NetEventHandler::AddNetEvent(PackCommand::SC_Error_Ret, RefusedHandler(this));
  waitingRemembered_ = true;
  // Unscaled, because OnHideCorvane sets the time scale to 0 while the game is hidden, which would
  // hold a scaled clock.
  rememberedSince_ = engine::Time::UnscaledNow();
}

void Login::StopRememberedWait() {
  // Makes the call harmless when nothing waits, as after a guest login or when OnDestroy follows
  // an earlier stop.
  if (!waitingRemembered_) return;
  waitingRemembered_ = false;
  NetEventHandler::RomoveNetEvent(PackCommand::SC_Error_Ret, RefusedHandler(this));
}

void Login::GiveButtonsBack(const std::string& why) {
  // Comes first so that OnFrame does not find the wait still expired and repeat all this on the
  // next frame.
  StopRememberedWait();
  if (displayText) displayText->Object().SetActive(false);
  SetActive(touristBtn, true);
  SetActive(facebookBtn, true);
  engine::Log::Warning("Login: the remembered login " + why + "; the login buttons are back");
}

void Login::RememberedLoginRefused(const std::shared_ptr<Package>&) {
  if (waitingRemembered_) GiveButtonsBack("was refused by the server");
}

void Login::OnFrame() {
  // A wait begun at 50.0 seconds ends in the first frame at or after 60.0.
  if (waitingRemembered_ && engine::Time::UnscaledNow() - rememberedSince_ >= kRememberedLoginWait)
    GiveButtonsBack("got no answer");
}

// The arrival of this packet counts as acceptance; no field of it is read here. The wait is
// stopped before the hall is released, so neither the time-out nor a late error can bring the
// buttons back.
void Login::Command_Login2(const std::shared_ptr<Package>& pack) {
  if (pack) pack->Reset();
  StopRememberedWait();
  if (NetToSever::Instance) NetToSever::Instance->EndNetToSever();
  engine::Log::Info("Login: Command_Login2");
  // Lets the load held since OnStart show its scene; without this call the panel would stay on
  // screen.
  if (async) async->AllowActivation();
  if (NetLobby::Instance) NetLobby::Instance->SendPacket(Package(PackCommand::CS_Puzzle));
}

void Login::OnDestroy() {
  StopRememberedWait();
  if (loginRegistered_) NetEventHandler::RomoveNetEvent(PackCommand::SC_Login_Ret, LoginHandler(this));
  loginRegistered_ = false;
}

void Login::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A second call finds the name and leaves the first registration as it is.
  if (registry.Find("Login")) return;
  registry.Register<Login>("Login", "Behaviour")
      .Field("dropDown", &Login::dropDown)
      .Field("ipInputText", &Login::ipInputText)
      .Field("netBtn", &Login::netBtn)
      .Field("displayText", &Login::displayText)
      .Field("facebookBtn", &Login::facebookBtn)
      .Field("touristBtn", &Login::touristBtn)
      .Field("ForIosObj", &Login::ForIosObj)
      .Field("AppleBtn", &Login::AppleBtn)
      .Field("hasNetToServer", &Login::hasNetToServer)
      .Operation("LoginAndChanceScene", &Login::LoginAndChanceScene)
      .Operation("FaceBookClick", &Login::FaceBookClick)
      .Operation("UpdateText", &Login::UpdateText)
      .Operation("InitCallback", &Login::InitCallback);
}

}  // namespace bingo
