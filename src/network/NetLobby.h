// The hall connection: the one NetBase the client keeps open to the hall server for the whole run.
// The first instance becomes Instance and survives scene loads; a later copy destroys its object.
// Screens refresh each other through the local-event pushers: each event goes into this
// connection's own queue and reaches its listeners in a later frame, one message per frame.
//
// Upkeep: a heartbeat every 2 s once the connection has opened; no reply for 5 s shows the busy
// indicator, for 10 s the disconnect dialog. Every open after the first logs in again by itself.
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

  // Heartbeat and watchdog thresholds, in seconds of unscaled time.
  static constexpr float kHeartInterval = 2.0f;
  static constexpr float kHeartBad = 5.0f;
  static constexpr float kHeartLost = 10.0f;

  // Made once and sent again for every heartbeat.
  Package heart_pack{PackCommand::SC_Heart};
  // False from a detected disconnection until a later open.
  bool heartHasNet = true;
  // Seconds since the last heartbeat went out.
  float total_ticks = 0;
  // The bad step fired and waits for a heartbeat reply.
  bool bInstability = false;
  // The disconnected step fired and waits for a heartbeat reply.
  bool bDisconnection = false;
  // A disconnection was detected and no login reply has arrived since.
  bool bDisconnectionWithLogin = false;

  // Connects to host and port (the settings' hall address until the tables or the account record
  // replace it).
  void ConnectHall();
  // Request 100. A non-empty facebookId logs in with that social or Apple id and carries the
  // provider's credential; an empty one logs in as the device's guest.
  void SendLoginMessageToServer(const std::string& facebookId, const std::string& name);
  // A new guest account id, stored under "account".
  std::string getGUID();

  // The Apple sign-in of this run, kept in memory only: its identity token is the credential of a
  // login with that user id, and a reconnect logs in with it again. Log-out clears it.
  static void SetAppleSignIn(const std::string& userId, const std::string& displayName,
                             const std::string& identityToken);
  static void ClearAppleSignIn();
  static bool HasAppleSignIn();
  static const std::string& AppleSignInUserId();
  static const std::string& AppleSignInDisplayName();

  // Handlers of the upkeep.
  void HallNetHasOpen(const std::shared_ptr<Package>& pack);  // 1000
  void Command_Login2(const std::shared_ptr<Package>& pack);  // 101
  void HeardPackage(const std::shared_ptr<Package>& pack);    // 4

  // The account record of replies 101 and 153, read at the cursor and spread over the player state.
  void ReadUserInfo(const std::shared_ptr<Package>& pack);

  // Hall requests. None tests the connection: a request sent while it is down is lost.
  void SendTestEditMessage(int32_t expNum, int32_t ticketNum, int32_t itemNum);  // 5
  void SubmitData();                                                              // 104
  void SendMessageToGetPlayInformation(int32_t playId);                           // 110
  void GetUserInfo();                                                             // 128
  void UserChooseCardGetBoolAllowChoose(int32_t gameid, int32_t cardNum, int32_t bet);  // 130
  void GetChangleProgressInHall();                                                // 138
  void SendUserCompensateToServer(int32_t ticketNum);                             // 140
  void TouristFBLogin(const std::string& UserFBId, const std::string& name);      // 152
  void GetRankListInfo();                                                         // 167
  void GetHalloweenProgress(int32_t HalloweenId);                                 // 175
  void SendGetAdsSourceMsg();                                                     // 269
  void SendGetVideoRewardMsg(const std::string& pid);                             // 271
  void VideoRewardWillGetInfo(const std::string& pid);                            // 273
  void SendShowAdAndReduceTimesMsg(const std::string& pid);                       // 275

  // Reply handlers.
  void GetTestEditRetMessage(const std::shared_ptr<Package>& pack);      // 6
  void Command_Puzzle(const std::shared_ptr<Package>& pack);             // 115
  void GetUserCompensateRet(const std::shared_ptr<Package>& pack);       // 141
  void TouristFBLoginRet(const std::shared_ptr<Package>& pack);          // 153
  void Command_DailyTaskFinish(const std::shared_ptr<Package>& pack);    // 158
  void GetAdsSourcRet(const std::shared_ptr<Package>& pack);             // 270
  void VideoRewardWillGetInfoRet(const std::shared_ptr<Package>& pack);  // 274
  void ShowAdAndReduceTimesRet(const std::shared_ptr<Package>& pack);    // 276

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
  struct HandlerEntry {
    PackCommand command;
    const char* operation;
    void (NetLobby::*method)(const std::shared_ptr<Package>&);
  };
  static const HandlerEntry kHandlers[];

  void PushEmpty(PackCommand command);
  void SendEmpty(PackCommand command);
  // The heartbeat and the watchdog, after the queue step.
  void Upkeep();
  // The credential of a kind-1 login or a binding for this id: the kept Apple sign-in's identity
  // token when the id is its user id, else the social SDK's current access token, else empty.
  static std::string CredentialFor(const std::string& userId);

  bool duplicate_ = false;
  bool registered_ = false;
};

}  // namespace bingo
