// Log-out from the settings window: forget the account on this device and go back to the loading
// scene, which connects and shows the login panel again.
#pragma once

#include <cstdint>

namespace bingo {

enum class LogOutKind : int32_t {
  Social = 0,   // also logs the social network out
  AppleId = 1,  // also clears the Apple sign-in flag
};

struct AccountLogOut {
  // Social log-out, hall socket closed (its receive thread kept), the first-open mark cleared, the
  // identity and the kept Apple sign-in cleared, the identity keys deleted, the per-account hall
  // collections emptied so the next account record counts as the first, the picture, event, task and
  // achievement collections emptied, then "0Loading" loaded at once.
  static void Run(LogOutKind kind);
};

}  // namespace bingo
