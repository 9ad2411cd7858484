/*
 * Sends the push token once two independent events have both happened: the SDK delivered a token
 * and the hall answered a login. Each side records its part in static state, and both paths end in
 * SendIfNew, which decides whether anything is left to send. A token callback tries at once, while
 * a login reply only schedules a check for the following frame. An opening or lost hall link
 * withdraws the login mark and the scheduled check but keeps the token.
 */
#include "network/InitFireBase.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/PrefsKeys.h"

namespace bingo {

namespace {
// The listeners' owner: the run, not a component.
const int kListenerOwner = 0;

// The key is the address of kListenerOwner plus the operation name, so it stays valid for the
// whole run. The package is ignored, because these handlers need only the fact that the event
// happened.
PackageEventHandler Listener(const char* operation, void (*fn)()) {
  return PackageEventHandler{HandlerKey{&kListenerOwner, operation}, [fn](const std::shared_ptr<Package>&) { fn(); }};
}
}  // namespace

void InitFireBase::OnStart() {
  if (GameManagerStatics::hasRequestPushToken) return;
  GameManagerStatics::hasRequestPushToken = true;
  Subscribe();
}

void InitFireBase::Subscribe() {
  NetEventHandler::AddNetEvent(PackCommand::SC_Login_Ret, Listener("InitFireBase.LoginReply", [] {
                                 loginSinceOpen_ = true;
                                 // The reply's own requests go out first, in this frame.
                                 checkAtFrame_ = engine::Time::FrameCount() + 1;
                               }));
  // Opening clears the login mark too: a new connection needs its own login reply before a token
  // goes out.
  NetEventHandler::AddNetEvent(PackCommand::CC_HallNet_Open, Listener("InitFireBase.HallOpen", &OnHallClosed));
  NetEventHandler::AddNetEvent(PackCommand::CC_NetDisconnection, Listener("InitFireBase.Disconnection", &OnHallClosed));
  // Before the updates of the next frame, so after every handler of the login reply.
  hookId_ = engine::Runtime::AddPhaseHook(engine::FramePhase::Platform, "InitFireBase.AfterLogin", [] {
    // A reply in frame 100 stores 101, so a hook run still in frame 100 returns here; -1 means no
    // check is waiting.
    if (checkAtFrame_ < 0 || engine::Time::FrameCount() < checkAtFrame_) return;
    checkAtFrame_ = -1;
    SendIfNew();
  });
  sdk::PushMessaging::Instance().Subscribe(&OnTokenReceived, &OnMessageReceived);
}

void InitFireBase::OnTokenReceived(const std::string& token) {
  engine::Log::Info("Received Registration Token");
  latestToken_ = token;
  SendIfNew();
}

void InitFireBase::OnMessageReceived(const sdk::PushMessage& message) {
  engine::Log::Info("Received a new message from: " + message.from);
  engine::Log::Info("Message ID: " + message.messageId);
}

void InitFireBase::OnHallClosed() {
  loginSinceOpen_ = false;
  checkAtFrame_ = -1;
}

void InitFireBase::SendIfNew() {
  if (!latestToken_ || !loginSinceOpen_) return;
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) return;
  if (engine::Prefs::HasKey(PrefsKeys::kPushToken) && engine::Prefs::GetString(PrefsKeys::kPushToken) == *latestToken_) {
    return;
  }
  // Stored as sent only once it went out: a token lost with the link goes out after the next login.
  if (!lobby->SendFireBaseTokenToServer(*latestToken_)) return;
  engine::Prefs::SetString(PrefsKeys::kPushToken, *latestToken_);
  engine::Prefs::SetInt(PrefsKeys::kHasSendToken, 1);
}

void InitFireBase::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("InitFireBase")) return;
  registry.Register<InitFireBase>("InitFireBase", "Behaviour");
}

void InitFireBase::ResetForTests() {
  if (hookId_ >= 0) engine::Runtime::RemovePhaseHook(hookId_);
  hookId_ = -1;
  latestToken_.reset();
  loginSinceOpen_ = false;
  checkAtFrame_ = -1;
}

}  // namespace bingo
