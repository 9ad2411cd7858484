// The hall connection's reply handlers. Each reads from the body start (another handler of the same
// command may have read the message before) and first checks that the whole body arrived: a reply
// shorter than its body is logged with its command and changes nothing.
#include <cstdint>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scenes.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/TA.h"

namespace bingo {

namespace {

// Walks a received body without reading it, so that a handler can refuse a short reply before it
// changes anything.
class BodyWalk {
 public:
  explicit BodyWalk(const Package& pack)
      : data_(pack.m_Buffer.m_Buffer.data()), end_(pack.m_Buffer.GetDataCount()), at_(pack.m_iPosition) {}

  bool Skip(int64_t count) {
    if (!ok_ || count < 0 || count > end_ - at_) return ok_ = false;
    at_ += count;
    return true;
  }
  bool SkipString() {
    int64_t length = 0;
    return Peek(2, &length) && Skip(2 + length);
  }
  // A big-endian count at the cursor, read past; false when it is missing.
  bool Count(int width, int64_t* value) {
    if (!Peek(width, value) || !Skip(width)) return false;
    if (width == 4) *value = static_cast<int32_t>(static_cast<uint32_t>(*value));
    return true;
  }
  bool Ok() const { return ok_; }

 private:
  bool Peek(int width, int64_t* value) {
    if (!ok_ || width > end_ - at_) return ok_ = false;
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | data_[at_ + i];
    *value = static_cast<int64_t>(v);
    return true;
  }

  const uint8_t* data_;
  int64_t end_;
  int64_t at_;
  bool ok_ = true;
};

// Resets the cursor to the body start and checks the body's shape; logs a short one.
bool WholeBody(Package& pack, const std::function<void(BodyWalk&)>& shape) {
  pack.Reset();
  BodyWalk walk(pack);
  shape(walk);
  if (walk.Ok()) return true;
  engine::Log::Warning("reply " + PackCommandText(pack.msgid) + " is shorter than its body (" +
                       std::to_string(pack.m_Buffer.GetDataCount() - Package::kBodyStart) +
                       " body bytes); nothing applied");
  return false;
}

}  // namespace

void NetLobby::TouristFBLoginRet(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  engine::Log::Info("收到 TouristFBLoginRet");
  // The record after result 1 follows the codec's rule for short records; the other outcome's two
  // texts must both be there.
  if (!WholeBody(*pack, [](BodyWalk& w) {
        int64_t result = 0;
        if (!w.Count(1, &result) || result == 1) return;
        if (w.SkipString()) w.SkipString();
      }))
    return;
  const uint8_t result = pack->ReadByte();
  if (result == 1) {
    ReadUserInfo(pack);
  } else {
    pack->ReadString();
    Player::name = pack->ReadString();
    // The id is bound to another account: the guest key goes, the next guest login makes a new one.
    engine::Prefs::DeleteKey(PrefsKeys::kAccount);
  }
  TA::Login(std::to_string(Player::pid));
  RefreshClientUserInfoUI();
  SendEmpty(PackCommand::CS_Puzzle);
  if (Player::currentScene == PlayerCurrentScene::PlayerAtHallScene) engine::Scenes::Load("1Main");
}

}  // namespace bingo
