// CountDownToBegain: the round clock for scripts. The readers take the room packets the scripts
// receive; LoadScene starts the game-scene loader on the component.
#include "engine/scene/Bundle.h"
#include "room/CountDownToBegain.h"
#include "room/bind/RoomBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

namespace {
// Throws when the shared pointer is empty, before the bound member can touch it. With member
// "Command_RoomReq" the script sees "CountDownToBegain.Command_RoomReq: the packet is nil", since
// the bridge turns a C++ exception into a Lua error.
void NeedPacket(const std::shared_ptr<Package>& pack, const char* member) {
  if (!pack) throw ScriptError(std::string("CountDownToBegain.") + member + ": the packet is nil");
}
}  // namespace

// GetSecondsFromCompareTime needs no object in C++, but Method strips the callable's first
// parameter as the receiver, so the lambda takes an unused C& and scripts still call it on a
// clock. Passing the C++ function directly would make its first DateTime the receiver.
// StartNewRoundOfGames forwards its pointer as it came, without the NeedPacket test the two
// readers make.
void BindCountDownToBegain(Bindings& b) {
  using C = CountDownToBegain;
  b.Class<C, engine::Behaviour>("CountDownToBegain")
      .Property("totalTimeToBegain", &C::totalTimeToBegain)
      .Property("showTimeText", &C::showTimeText)
      .Property("showTimeText2", &C::showTimeText2)
      .Property("leftText1", &C::leftText1)
      .Property("leftText2", &C::leftText2)
      .Property("rightText1", &C::rightText1)
      .Property("rightText2", &C::rightText2)
      .Property("bingoNumText", &C::bingoNumText)
      .Property("BGImageObj", &C::BGImageObj)
      .Property("hasPushScene", &C::hasPushScene)
      .Property("sceneAB", &C::sceneAB)
      .Property("UICardChoose", &C::UICardChoose)
      .Property("UIRoomInformation", &C::UIRoomInformation)
      .Property("readyGoObj", &C::readyGoObj)
      .Property("eachBallTime", &C::eachBallTime)
      .Property("waitTime", &C::waitTime)
      .Method("Command_RoomReq",
              [](C& clock, std::shared_ptr<Package> pack) {
                // Must run before the forward below; the name passed here is only text for the
                // error.
                NeedPacket(pack, "Command_RoomReq");
                clock.Command_RoomReq(pack);
              })
      .Method("ReconnectToGetInfoRet",
              [](C& clock, std::shared_ptr<Package> pack) {
                NeedPacket(pack, "ReconnectToGetInfoRet");
                clock.ReconnectToGetInfoRet(pack);
              })
      .Method("StartNewRoundOfGames", [](C& clock, std::shared_ptr<Package> pack) { clock.StartNewRoundOfGames(pack); })
      .Method("InitUI", &C::InitUI)
      .Method("getCurrentBallNum", &C::getCurrentBallNum)
      .Method("ShowReadyAnimation", &C::ShowReadyAnimation)
      .Method("ShowGoAnimation", &C::ShowGoAnimation)
      .Method("GetSecondsFromCompareTime",
              [](C&, DateTime oldTime, DateTime newTime) { return C::GetSecondsFromCompareTime(oldTime, newTime); })
      .Method("LoadScene", &C::LoadScene);
}

}  // namespace bingo::bind
