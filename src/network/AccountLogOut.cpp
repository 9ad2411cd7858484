#include "network/AccountLogOut.h"

#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scenes.h"
#include "network/GameManagerStatics.h"
#include "network/InitFireBase.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SocialSdk.h"

namespace bingo {

void AccountLogOut::Run(LogOutKind kind) {
  if (kind == LogOutKind::Social) sdk::SocialNetwork::Instance().LogOut();
  if (NetLobby* lobby = NetLobby::Instance.Get()) lobby->Close();
  NetLobby::hallNetHasOpen = false;
  InitFireBase::OnHallClosed();
  Player::pid = -1;
  Player::isFBLogin = false;
  if (kind == LogOutKind::AppleId) Player::isAppleIdLogin = false;
  // Either way the kept Apple sign-in goes: the next account must not log in with it again.
  NetLobby::ClearAppleSignIn();
  for (const char* key : PrefsKeys::kLogOutDeletes) engine::Prefs::DeleteKey(key);
  // A later login with another account must count as that account's first record.
  GameManagerStatics::hallEntryIdArr.clear();
  GameManagerStatics::hallEntryModelArr.clear();
  GameManagerStatics::consumeArr.clear();
  GameManagerStatics::hallLimitedTimeActiveDic.clear();
  // The next account's replies do not replace these whole: they start empty too.
  Player::pictureCountDict.clear();
  Player::pictureDic.clear();
  Player::picturePageDic.clear();
  Player::gameId_HalloweenProgressDic.clear();
  Player::taskCompleted.clear();
  Player::achievementArr.clear();
  Player::hasGetPictrueCountFromServer = false;
  engine::Scenes::Load("0Loading");
}

}  // namespace bingo
