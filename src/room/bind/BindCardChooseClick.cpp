// CardChooseClick: the card panel's operations, handlers and fields.
#include "config/csvBetChangeModel.h"
#include "room/CardChooseClick.h"
#include "room/bind/RoomBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

// Puts the card panel's fields and operations on the script side by name. HandleDic is registered
// twice, as a method that ignores its object and as a static; both forms forward to the same
// static C++ function, so a change there reaches scripts whichever way they call it. Its map is
// taken by non-const reference, which lets the function write into the map it is handed.
void BindCardChooseClick(Bindings& b) {
  using C = CardChooseClick;
  // The strings are the names scripts use, so odd spellings such as "SeleceImg1", "TrerleLevelObj"
  // or "CancelHightLight" have to stay as they are even if the C++ member is renamed. A renamed
  // member stops this chain from compiling, but a changed string does not, and shows up only when
  // a script looks for the old name. A method bound directly by its address must not be ambiguous;
  // giving it an overload calls for a lambda or a cast that picks one.
  b.Class<C, engine::Behaviour>("CardChooseClick")
      .Property("Btn1", &C::Btn1)
      .Property("SeleceImg1", &C::SeleceImg1)
      .Property("text1", &C::text1)
      .Property("Btn2", &C::Btn2)
      .Property("SeleceImg2", &C::SeleceImg2)
      .Property("text2", &C::text2)
      .Property("Btn3", &C::Btn3)
      .Property("SeleceImg3", &C::SeleceImg3)
      .Property("text3", &C::text3)
      .Property("Btn4", &C::Btn4)
      .Property("SeleceImg4", &C::SeleceImg4)
      .Property("text4", &C::text4)
      .Property("UICardChoose", &C::UICardChoose)
      .Property("UIRoomInformation", &C::UIRoomInformation)
      .Property("ReadySelectImg", &C::ReadySelectImg)
      .Property("cardImg1", &C::cardImg1)
      .Property("cardImg2", &C::cardImg2)
      .Property("cardImg3", &C::cardImg3)
      .Property("cardImg4", &C::cardImg4)
      .Property("addDefault", &C::addDefault)
      .Property("reduceDefault", &C::reduceDefault)
      .Property("addEnable", &C::addEnable)
      .Property("reduceEnable", &C::reduceEnable)
      .Property("boxImg1", &C::boxImg1)
      .Property("boxImg2", &C::boxImg2)
      .Property("boxImg3", &C::boxImg3)
      .Property("boxImg4", &C::boxImg4)
      .Property("lockImage1", &C::lockImage1)
      .Property("lockImage2", &C::lockImage2)
      .Property("lockImage3", &C::lockImage3)
      .Property("lockImage4", &C::lockImage4)
      .Property("leftEasyBtn", &C::leftEasyBtn)
      .Property("showHardLevelText", &C::showHardLevelText)
      .Property("rightHardBtn", &C::rightHardBtn)
      .Property("guideBlackImage", &C::guideBlackImage)
      .Property("RedKuangImage", &C::RedKuangImage)
      .Property("RoomInformationDetailBtn", &C::RoomInformationDetailBtn)
      .Property("SelectObj", &C::SelectObj)
      .Property("NormalLevelObj", &C::NormalLevelObj)
      .Property("DoubleLevelObj", &C::DoubleLevelObj)
      .Property("TrerleLevelObj", &C::TrerleLevelObj)
      .Property("EpicLevelObj", &C::EpicLevelObj)
      .Property("hardLevelId", &C::hardLevelId)
      .Property("selectIndex", &C::selectIndex)
      .Property("btnClickDistanceTime", &C::btnClickDistanceTime)
      .Property("IsShowDoubleHardLevelGuide", &C::IsShowDoubleHardLevelGuide)
      .Property("levelDic", &C::levelDic)
      .Property("NpcModelSq", &C::NpcModelSq)
      .Method("Btn1Click", &C::Btn1Click)
      .Method("Btn2Click", &C::Btn2Click)
      .Method("Btn3Click", &C::Btn3Click)
      .Method("Btn4Click", &C::Btn4Click)
      .Method("EasyClick", &C::EasyClick)
      .Method("HardClick", &C::HardClick)
      .Method("IsLevelAllowClick", &C::IsLevelAllowClick)
      .Method("isTimeAndSelectIndexAllowClick", &C::isTimeAndSelectIndexAllowClick)
      .Method("ShowEachCardCoinPrice", &C::ShowEachCardCoinPrice)
      .Method("RefreshCardBtnLockState",
              [](C& c, engine::SceneObject* btnObj, const std::shared_ptr<BetChangeModel>& model) {
                // Scripts hand over the bet model as a shared pointer while the C++ method takes
                // the object itself, so the pointer has to be tested before it is dereferenced. A
                // null model makes the call do nothing, and the button keeps the lock state it
                // had.
                if (model) c.RefreshCardBtnLockState(btnObj, *model);
              })
      .Method("UpdateHardLevelUI", &C::UpdateHardLevelUI)
      .Method("ShowReadWithIndex", &C::ShowReadWithIndex)
      .Method("ShowReady", &C::ShowReady)
      .Method("CancelHightLight", [](C& c, engine::SceneObject* obj) { c.CancelHightLight(obj); })
      .Method("HandleDic", [](C&, const std::string& text, std::map<int32_t, int32_t>& dic) { C::HandleDic(text, dic); })
      .Static("HandleDic", [](const std::string& text, std::map<int32_t, int32_t>& dic) { C::HandleDic(text, dic); })
      .Method("GetChooseCardAndHardRet", &C::GetChooseCardAndHardRet)
      .Method("IsAllowChoose", &C::IsAllowChoose)
      .Method("ReconnectToGetInfoRet", &C::ReconnectToGetInfoRet)
      .Method("HideGuideToDefult", &C::HideGuideToDefult);
}

}  // namespace bingo::bind
