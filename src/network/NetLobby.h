// The hall connection: the one NetBase the client keeps open to the hall server for the whole run.
// The first instance becomes Instance and survives scene loads; a later copy destroys its object.
// Screens refresh each other through the local-event pushers: each event goes into this
// connection's own queue and reaches its listeners in a later frame, one message per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "network/NetBase.h"

namespace bingo {

class NetLobby : public NetBase {
 public:
  static inline engine::Ref<NetLobby> Instance;
  // The hall connection has opened at least once; tells a reconnect from the first open.
  static inline bool hallNetHasOpen = false;

  // Local events (bodies read from cursor 4 with ResetLocalMessage).
  void RefreshClientUserInfoUI();                                                // 1004
  void PushLocalThatNetBad();                                                    // 1006
  void PushLocalThatNetDisconnection();                                          // 1007
  void RefreshHallLeftActiveBtns();                                              // 1009
  // Points the guide at the root object first when the tutorial is over.
  void HideGuideToDefult();                                                      // 1010
  void RefreshClientUserTicketAndItemUIWithOutRall(int32_t ticketNum, int32_t itemNum);  // 1011
  void PayOutChange();                                                           // 1012
  void RefreshHallMapIsDownload();                                               // 1013
  void RefreshHallLeftActiveBtnsSetPos();                                        // 1014
  // Re-posts the very server message 170 as 1015, its listeners reading from cursor 8.
  void PushRankAwardInfo(const std::shared_ptr<Package>& pack);                  // 1015
  // The same for msgId 170; any other id posts nothing.
  void PushServerInfoToGameWithIdAndPackage(int32_t msgId, const std::shared_ptr<Package>& pack);
  void RefreshMapDownLoadProgressWhenCloseMidCanvasPush();                       // 1016
  void RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush();                  // 1017
  void RefreshUpdateRoomInformationShowUserRankList();                           // 1018
  void LuaReadCsv();                                                             // 1025
  void ShowHalloweenMsg(const std::string& str);                                 // 1026
  void ReconnectBtnClick();                                                      // 1027

  // Request 268: the push registration token; true when it went out.
  bool SendFireBaseTokenToServer(const std::string& token);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  void PushEmpty(PackCommand command);
};

}  // namespace bingo
