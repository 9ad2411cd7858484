// The push-messaging SDK's registration token, sent to the hall server (268). The subscription and
// the hall listeners are made once per run by the first component that starts; they hold nothing
// of the component, so a scene load that destroys it changes nothing.
//
// A token is sent only on a hall connection that has had a login reply since it last opened, and
// only when it differs from the token stored as sent; the latest token is kept in memory, so a token
// that arrives early, a rotated one, or one whose send failed goes out after the next login reply. A
// token is stored as sent only when the frame went out. The token never reaches the log.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "sdk/PushSdk.h"

namespace bingo {

class InitFireBase : public engine::Behaviour {
 public:
  void OnStart() override;

  // The SDK's callbacks (main thread).
  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const sdk::PushMessage& message);
  // The hall link closed or was lost: no token goes out until the next login reply.
  static void OnHallClosed();

  static bool HasLoginSinceOpen() { return loginSinceOpen_; }

  static void Register();
  static void ResetForTests();

 private:
  static void Subscribe();
  static void SendIfNew();

  static inline std::optional<std::string> latestToken_;
  static inline bool loginSinceOpen_ = false;
  static inline long long checkAtFrame_ = -1;
  static inline int hookId_ = -1;
};

}  // namespace bingo
