// The game connection: a second NetBase meant for a game server that runs the rooms. The client's
// own code never connects it; downloaded scripts set host and port, connect it and use its room
// requests. While the component lives it dispatches its own queue every frame and, when asked,
// refreshes the room's counters every 3 s. It has no heartbeat and no watchdog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "network/NetBase.h"

namespace bingo {

class NetGame : public NetBase {
 public:
  static inline engine::Ref<NetGame> Instance;
  // The game connection has opened at least once; tells a reconnect from the first open.
  static inline bool gameNetHasOpen = false;
  // Kept for the scripts.
  static inline bool isBadNetAndClose = false;

  static constexpr float kRefreshInterval = 3.0f;

  // Seconds (unscaled) until the next room refresh request.
  float timer = 3;
  bool isStartRefreshRoom = false;

  // Connects to this component's host and port; an empty host or a port outside 1..65535 is logged
  // and nothing happens.
  void ConnectionServer();
  void SendGetRoomMessageToServer();                                     // 500
  void ChooseCardAndHardToServer(uint16_t cardNum, uint16_t hardLevel);  // 508
  void UpdatePeopleAndCard();                                            // 502
  // A handler that only logs; nothing registers it.
  void UpdatePeopleAndCard(const std::shared_ptr<Package>& pack);
  void StartRefreshRoomInformation();
  void StopRefreshRoomInformation();
  // Local event 1002 {i32 1} into this connection's own queue, for the scripts.
  void SendToLuaWhenBingoNumZero();
  void ExitRoom() {}
  // Handler of 1001: the first open only marks it; a reconnect asks again for the round (510).
  void Command_NetOpen(const std::shared_ptr<Package>& pack);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  bool duplicate_ = false;
  bool registered_ = false;
};

}  // namespace bingo
