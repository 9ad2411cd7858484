/*
 * Runs the panel where a player picks a price multiple and buys 1, 2, 4 or 8 cards. An ordinary
 * click passes the level, cooldown and earlier-choice checks and posts a local package; the
 * balance and the chosen mark change later, when IsAllowChoose handles the reply, and ShowReady
 * then swaps in the room panel. selectIndex links these steps: 0 means no choice, while 1 to 4
 * names the bought button and stops further buying until ReconnectToGetInfoRet clears it. Message
 * handlers live from OnStart to OnDestroy. Two guides can run on top, and they change what Btn2
 * and the raise button do.
 */
#include "room/CardChooseClick.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTester.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "room/ReadyRoomLinks.h"
#include "scripting/LuaCallVelkPackets.h"

namespace bingo {

namespace {

// Button n buys kCardNums[n - 1] cards. BuyCards and IsAllowChoose both use this table to turn a
// count into the 1-based button index, so 4 cards means index 3.
constexpr int32_t kCardNums[] = {1, 2, 4, 8};
// The tutorial step of the card panel.
constexpr const char* kCardGuideStep = "2";

// Id 7 gives "Game/Game7/Game7Res/game7res.respak"; the file name is lower case, unlike the
// folders.
std::string LevelBundle(int32_t id) {
  const std::string n = std::to_string(id);
  return "Game/Game" + n + "/Game" + n + "Res/game" + n + "res.respak";
}

// An unassigned button is skipped, as in the two helpers below, so a scene may leave references
// empty.
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->interactable = on;
}

void SetSprite(const engine::Ref<engine::Button>& button, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!button) return;
  if (auto* image = button->Object().Get<engine::Image>()) image->SetSprite(sprite);
}

void SetActive(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

// The guide character shrinks on screens narrower than the layout's 1280 pixels.
void ScaleGuideCharacter(GuideCanvasControl& guide) {
  // At 960 pixels s is 0.75. At 1280 or wider the scale is left as it is, not set back to 1.
  if (!guide.NPCModel) return;
  const float s = static_cast<float>(engine::Screen::Width()) / 1280.0f;
  if (s < 1) guide.NPCModel->GetTransform().SetLocalScale({s, s, s});
}

// The tail every guide sequence shares: the speech frame, the typed text, then the guide may go on.
void AppendSpeech(engine::Sequence& seq, GuideCanvasControl& guide, const std::string& text) {
  // The callbacks run later, when the guide layer may be gone, so they hold a Ref and test it
  // instead of keeping the plain reference.
  engine::Ref<GuideCanvasControl> layer(&guide);
  seq.AppendCallback([layer] {
    if (layer && layer->NPCSayKuangImage) layer->NPCSayKuangImage->SetActive(true);
  });
  // Without a text field the typing step drops out, but the callback after it is still appended
  // and the guide can go on.
  if (guide.SayText) {
    if (auto* say = guide.SayText->Get<engine::Text>()) seq.Append(engine::Tweens::Type(*say, text, 1.0f, true));
  }
  // Appended last on purpose: Btn2Click ignores guided presses until this flag is set, so the text
  // has been typed out by then.
  seq.AppendCallback([layer] {
    if (layer) layer->isReadyToClickNext = true;
  });
}

// A guide layer pointing at obj: a canvas of its own drawn above the dark layer.
void Lift(engine::SceneObject& obj, bool takesHits) {
  // An existing canvas is reused. overrideSorting makes the order of 1 count apart from the parent
  // canvas.
  auto* canvas = obj.Get<engine::Canvas>();
  if (!canvas) canvas = obj.Add<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 1;
  // Btn2 is lifted with a hit tester because it must take the press; the frame around it is lifted
  // without one.
  if (takesHits && !obj.Get<engine::HitTester>()) obj.Add<engine::HitTester>();
}

}  // namespace

// ---- Start, frame, destroy ----

void CardChooseClick::OnStart() {
  // The click lambdas hold this Ref and test it, so a press that arrives after the component is
  // gone does nothing.
  const engine::Ref<CardChooseClick> self(this);
  // Taking the method as a member pointer lets one lambda wire all six buttons.
  auto bind = [&](const engine::Ref<engine::Button>& button, void (CardChooseClick::*click)()) {
    if (button) button->onClick.Add(this, [self, click] {
      if (self) (self.Get()->*click)();
    });
  };
  bind(Btn1, &CardChooseClick::Btn1Click);
  bind(Btn2, &CardChooseClick::Btn2Click);
  bind(Btn3, &CardChooseClick::Btn3Click);
  bind(Btn4, &CardChooseClick::Btn4Click);
  bind(leftEasyBtn, &CardChooseClick::EasyClick);
  bind(rightHardBtn, &CardChooseClick::HardClick);
  AddHandlers();

  // The music is looked up in the current game's own bundle, so both the bundle path and the clip
  // name carry the game id.
  const std::string id = std::to_string(Player::gameId);
  room_links::PlayAudioFromAssetBundle(0, LevelBundle(Player::gameId), "Game" + id + "_bg_music", true);

  // Must come before UpdateHardLevelUI, which draws the multiple and posts the price from
  // hardLevelId.
  hardLevelId = Player::userChooseHardLevelId;
  UpdateHardLevelUI();
  StartGuides();
}

void CardChooseClick::OnFrame() {
  // Clamped at 0, so a long frame cannot leave a negative rest. BuyCards refuses clicks while this
  // is above 0.
  if (btnClickDistanceTime > 0)
    btnClickDistanceTime = std::max(0.0f, btnClickDistanceTime - static_cast<float>(engine::Time::Delta()));
}

void CardChooseClick::OnDestroy() { RemoveHandlers(); }

void CardChooseClick::AddHandlers() {
  // Keeps a second call from adding the handlers twice; RemoveHandlers clears the flag again.
  if (registered_) return;
  registered_ = true;
  NetEventHandler::AddNetEvent(PackCommand::GC_SelectCardAndMult_Ret,
                               PackageEventHandler::Of(this, "GetChooseCardAndHardRet",
                                                       &CardChooseClick::GetChooseCardAndHardRet));
  NetEventHandler::AddNetEvent(PackCommand::SC_UserChooseCard_Ret,
                               PackageEventHandler::Of(this, "IsAllowChoose", &CardChooseClick::IsAllowChoose));
  NetEventHandler::AddNetEvent(PackCommand::GC_ReconnectToGetInfo_Ret,
                               PackageEventHandler::Of(this, "ReconnectToGetInfoRet",
                                                       &CardChooseClick::ReconnectToGetInfoRet));
  NetEventHandler::AddNetEvent(PackCommand::CC_HideGuideToDefult,
                               PackageEventHandler::Of(this, "HideGuideToDefult", &CardChooseClick::HideGuideToDefult));
}

void CardChooseClick::RemoveHandlers() {
  if (!registered_) return;
  registered_ = false;
  // A handler is identified by owner and name, so the function is left null here. The name strings
  // must match those in AddHandlers, or the entry would not be found and would outlive this
  // component.
  NetEventHandler::RomoveNetEvent(PackCommand::GC_SelectCardAndMult_Ret,
                                  PackageEventHandler{{this, "GetChooseCardAndHardRet"}, nullptr});
  NetEventHandler::RomoveNetEvent(PackCommand::SC_UserChooseCard_Ret, PackageEventHandler{{this, "IsAllowChoose"}, nullptr});
  NetEventHandler::RomoveNetEvent(PackCommand::GC_ReconnectToGetInfo_Ret,
                                  PackageEventHandler{{this, "ReconnectToGetInfoRet"}, nullptr});
  NetEventHandler::RomoveNetEvent(PackCommand::CC_HideGuideToDefult,
                                  PackageEventHandler{{this, "HideGuideToDefult"}, nullptr});
}

// ---- Guides ----

void CardChooseClick::StartGuides() {
  // With the tutorial over, the multiple guide may still run: it needs level 20 or higher, an
  // arrival from the hall, and no earlier showing recorded in the preferences.
  if (Player::hasOverGuide) {
    if (engine::Prefs::GetInt(PrefsKeys::kHasShowDoubleHardLevel, 0) != 1 && Player::level >= 20 &&
        Player::isFromHallToReady)
      RunDoubleHardLevelGuide();
    return;
  }
  // The card step is already done, so no guide runs and the progress list is written out instead,
  // joined by commas: steps "1" and "2" become "1,2".
  if (Player::IsGuideForContain(kCardGuideStep)) {
    std::string joined;
    for (size_t i = 0; i < Player::guideProgressArr.size(); ++i)
      joined += (i ? "," : "") + Player::guideProgressArr[i];
    engine::Prefs::SetString(PrefsKeys::kGuideProgress, joined);
    return;
  }
  RunCardGuide();
}

void CardChooseClick::RunDoubleHardLevelGuide() {
  // Both marks are set before the guide layer is looked up. The stored one limits the guide to a
  // single showing; IsShowDoubleHardLevelGuide makes HardClick lock the multiple after the next
  // raise, with or without a layer.
  engine::Prefs::SetInt(PrefsKeys::kHasShowDoubleHardLevel, 1);
  IsShowDoubleHardLevelGuide = true;
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (!guide) {
    engine::Log::Warning("CardChooseClick: no guide layer for the multiple guide");
    return;
  }
  if (rightHardBtn) guide->SetTarget(&rightHardBtn->Object());
  if (guide->blackBg) guide->blackBg->SetActive(true);
  ScaleGuideCharacter(*guide);
  NpcModelSq = engine::Tweens::NewSequence();
  if (guide->NPCModel && guide->NPCPos5) {
    // x and y come from the marker and z is set to 0.
    const engine::Vector3 to = guide->NPCPos5->GetTransform().Position();
    NpcModelSq.Append(engine::Tweens::Move(guide->NPCModel->GetTransform(), {to.x, to.y, 0}, 1.0f));
  }
  AppendSpeech(NpcModelSq, *guide, "Try Double Mode，get more rewards!");
}

void CardChooseClick::RunCardGuide() {
  // The highlight on Btn2 does not depend on the guide layer, so it is set up before the lookup
  // that may end this method.
  SetActive(guideBlackImage, true);
  if (Btn2) Lift(Btn2->Object(), true);
  if (RedKuangImage) {
    Lift(*RedKuangImage, false);
    RedKuangImage->SetActive(true);
  }
  // The same step id that StartGuides looks up to decide whether this guide still has to run.
  Player::AddGuideForLua(kCardGuideStep);
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (!guide) {
    engine::Log::Warning("CardChooseClick: no guide layer for the card step");
    return;
  }
  ScaleGuideCharacter(*guide);
  NpcModelSq = engine::Tweens::NewSequence();
  if (guide->NPCModel && guide->NPCPos0 && guide->NPCPos2) {
    engine::Transform& npc = guide->NPCModel->GetTransform();
    const engine::Vector3 pos0 = guide->NPCPos0->GetTransform().Position();
    const engine::Vector3 pos2 = guide->NPCPos2->GetTransform().Position();
    // Two legs instead of a diagonal: first to the start marker's x at the target's height, then
    // across. With NPCPos0 at (-5, -3) and NPCPos2 at (2, 1), the stops are (-5, 1) and (2, 1).
    NpcModelSq.Append(engine::Tweens::Move(npc, {pos0.x, pos2.y, 0}, 1.0f));
    NpcModelSq.Append(engine::Tweens::Move(npc, pos2, 1.0f));
  }
  AppendSpeech(NpcModelSq, *guide, "Buy cards to start!");
}

void CardChooseClick::HideGuideToDefult(const std::shared_ptr<Package>&) {
  // Killed before the layer is reset further down, since a move still in progress would go on
  // changing the position the reset restores.
  NpcModelSq.Kill(false);
  if (Btn2) CancelHightLight(&Btn2->Object());
  SetActive(guideBlackImage, false);
  if (GuideCanvasControl* guide = GuideCanvasControl::Instance.Get()) guide->HiddenAndResetNpcModelPos();
}

// Undoes Lift in reverse order: the hit tester goes before the canvas. The frame loses just its
// canvas, because it was lifted without a tester, and it is handled even when obj is null.
void CardChooseClick::CancelHightLight(engine::SceneObject* obj) {
  if (obj) {
    if (auto* hits = obj->Get<engine::HitTester>()) engine::Destroy(hits);
    if (auto* canvas = obj->Get<engine::Canvas>()) engine::Destroy(canvas);
  }
  if (RedKuangImage) {
    if (auto* canvas = RedKuangImage->Get<engine::Canvas>()) engine::Destroy(canvas);
    RedKuangImage->SetActive(false);
  }
}

// ---- Multiple ----

void CardChooseClick::UpdateHardLevelUI() {
  // Points at one of the four label members, so the loop below can pick out the shown one by
  // comparing addresses.
  const engine::Ref<engine::SceneObject>* shown = nullptr;
  switch (hardLevelId) {
    case 0: shown = &NormalLevelObj; break;
    case 1: shown = &DoubleLevelObj; break;
    case 2: shown = &TrerleLevelObj; break;
    case 3: shown = &EpicLevelObj; break;
    default: break;
  }
  // A multiple outside 0 to 3 leaves the buttons and labels as they are; the price refresh at the
  // end still runs.
  if (shown) {
    const bool lowest = hardLevelId == 0;
    const bool highest = hardLevelId == kMaxHardLevel;
    SetInteractable(leftEasyBtn, !lowest);
    // reduceEnable is the picture for the button that cannot be pressed, at the lowest multiple,
    // and reduceDefault the one for normal use. The add pair works the same way at the highest.
    SetSprite(leftEasyBtn, lowest ? reduceEnable : reduceDefault);
    SetInteractable(rightHardBtn, !highest);
    SetSprite(rightHardBtn, highest ? addEnable : addDefault);
    for (const auto* obj : {&NormalLevelObj, &DoubleLevelObj, &TrerleLevelObj, &EpicLevelObj})
      SetActive(*obj, obj == shown);
  }
  ShowEachCardCoinPrice();
}

// The new value goes to three places that have to agree: hardLevelId for the display and the level
// check, Player for PostChooseCard and the next OnStart, and the preferences. It is stored before
// UpdateHardLevelUI, which reads it back.
void CardChooseClick::SetHardLevel(int32_t level) {
  hardLevelId = level;
  Player::userChooseHardLevelId = level;
  engine::Prefs::SetInt(PrefsKeys::kUserChooseHardLevelId, level);
  UpdateHardLevelUI();
  room_links::PayOutChange();
}

void CardChooseClick::EasyClick() {
  room_links::PlayAudio(1, "BetChange_effect", false);
  // Stops at 0, as HardClick stops at kMaxHardLevel, so the range holds even if the press gets
  // past the disabled button.
  SetHardLevel(std::max(hardLevelId - 1, 0));
}

void CardChooseClick::HardClick() {
  room_links::PlayAudio(1, "BetChange_effect", false);
  SetHardLevel(std::min(hardLevelId + 1, kMaxHardLevel));
  if (!IsShowDoubleHardLevelGuide) return;
  // The guide's multiple stays for the rest of this visit.
  SetInteractable(leftEasyBtn, false);
  // Comes after SetHardLevel, because UpdateHardLevelUI sets both buttons' state again and would
  // undo the lock.
  SetInteractable(rightHardBtn, false);
  if (GameManager* root = GameManager::Instance.Get()) {
    if (leftEasyBtn) root->ImageGrey(&leftEasyBtn->Object(), true);
    if (rightHardBtn) root->ImageGrey(&rightHardBtn->Object(), true);
  }
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  // The guide is closed from here just when its dark background is still showing.
  if (guide && guide->blackBg && guide->blackBg->ActiveSelf()) room_links::HideGuideToDefult();
}

// ---- Prices, locks, gate ----

void CardChooseClick::ShowEachCardCoinPrice() {
  auto model = csvBetChangeModel::GetBetChangeData(hardLevelId);
  // With no row for the multiple, neither a price package goes out nor a lock changes, so the two
  // stay in step with each other.
  if (!model) {
    engine::Log::Error("CardChooseClick: no bet row for bet id " + std::to_string(hardLevelId) +
                       "; prices and locks stay as they are");
    return;
  }
  // The price is announced as a local package and not written to the labels here.
  auto pack = LuaCallVelk::LuaNewPackage(static_cast<int32_t>(PackCommand::CC_RefreshCardPrice));
  pack->Write(static_cast<int32_t>(model->Bet_num));
  room_links::PostLocal(pack);
  // The locks use the same row as the price, so both describe one multiple.
  for (const auto* button : {&Btn1, &Btn2, &Btn3, &Btn4})
    if (*button) RefreshCardBtnLockState(&(*button)->Object(), *model);
}

void CardChooseClick::RefreshCardBtnLockState(engine::SceneObject* btnObj, const BetChangeModel& model) {
  if (!btnObj) return;
  // The lock depends on the multiple alone, so the four buttons lock and unlock together. With
  // Unlock_level 8, a player at level 7 is locked out and one at level 8 is not.
  const bool locked = Player::level < model.Unlock_level;
  for (int i = 0; i < btnObj->ChildCount(); ++i) {
    engine::SceneObject* numBg = btnObj->Child(i);
    if (numBg->Name() != "NumBgImage") continue;
    for (int j = 0; j < numBg->ChildCount(); ++j) {
      engine::SceneObject* part = numBg->Child(j);
      // Inside NumBgImage the lock picture and the rest swap: locked shows LockImage and hides its
      // siblings, unlocked does the reverse. Both names are matched as text, so the scene must
      // keep them.
      part->SetActive(part->Name() == "LockImage" ? locked : !locked);
    }
  }
}

// The button index is ignored, because the unlock level belongs to the multiple. A refusal also
// shows the player a message, so this is more than a query.
bool CardChooseClick::IsLevelAllowClick(int32_t) {
  auto model = csvBetChangeModel::GetBetChangeData(hardLevelId);
  if (!model) {
    engine::Log::Error("CardChooseClick: no bet row for bet id " + std::to_string(hardLevelId) +
                       "; the click is refused");
    return false;
  }
  if (Player::level >= model->Unlock_level) return true;
  const std::string text = model->Name + " unlock at level " + std::to_string(model->Unlock_level);
  if (TopUI* top = TopUI::Instance.Get())
    top->ShowMessage(text);
  else
    engine::Log::Warning("CardChooseClick: no top overlay for \"" + text + "\"");
  return false;
}

// A true answer also starts the cooldown, so asking twice in a row gives true and then false. Call
// it once per click.
bool CardChooseClick::isTimeAndSelectIndexAllowClick() {
  if (btnClickDistanceTime > 0 || selectIndex != 0) return false;
  btnClickDistanceTime = kClickGuard;
  return true;
}

// ---- Buying ----

void CardChooseClick::Btn1Click() { BuyCards(1); }
void CardChooseClick::Btn3Click() { BuyCards(4); }
void CardChooseClick::Btn4Click() { BuyCards(8); }

void CardChooseClick::Btn2Click() {
  // After the tutorial this button acts like the other three. The rest of the method is the guided
  // purchase, which also closes the guide.
  if (Player::hasOverGuide) {
    BuyCards(2);
    return;
  }
  room_links::PlayAudio(1, "SelectCard_effect", false);
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  // Presses are ignored until the guide text has been typed. With no guide layer there is nothing
  // to wait for and the purchase goes on.
  if (guide && !guide->isReadyToClickNext) return;
  if (!IsLevelAllowClick(2)) return;
  PostChooseCard(2);
  room_links::HideGuideToDefult();
}

void CardChooseClick::BuyCards(int32_t cardNum) {
  // Played before the checks, so a refused press is heard as well.
  room_links::PlayAudio(1, "SelectCard_effect", false);
  // Position in the table plus one: 8 cards sit at position 3 and give index 4.
  const int32_t index = static_cast<int32_t>(std::find(std::begin(kCardNums), std::end(kCardNums), cardNum) -
                                             std::begin(kCardNums)) + 1;
  // The level check stands first, so a locked multiple shows its message even during the cooldown
  // or after a choice.
  if (!IsLevelAllowClick(index) || btnClickDistanceTime > 0 || selectIndex != 0) return;
  btnClickDistanceTime = kClickGuard;
  // Begun before the package goes out; ShowReadWithIndex ends it when the reply is handled.
  room_links::BeginNetToSever();
  PostChooseCard(cardNum);
}

void CardChooseClick::PostChooseCard(int32_t cardNum) {
  // Reads the multiple from Player while the level check reads hardLevelId. SetHardLevel and
  // OnStart keep the two equal; code that changes just one would check one multiple and buy at
  // another.
  auto model = csvBetChangeModel::GetBetChangeData(Player::userChooseHardLevelId);
  if (!model) {
    engine::Log::Error("CardChooseClick: no bet row for bet id " + std::to_string(Player::userChooseHardLevelId) +
                       "; no purchase posted");
    return;
  }
  auto pack = LuaCallVelk::LuaNewPackage(static_cast<int32_t>(PackCommand::CC_ChooseCardForLua));
  // Order and width make up the package body: game id, card count, bet row id, each as 32 bits. A
  // reader has to take them in the same order.
  pack->Write(static_cast<int32_t>(Player::gameId));
  pack->Write(cardNum);
  pack->Write(static_cast<int32_t>(model->Id));
  room_links::PostLocal(pack);
}

// ---- Replies ----

void CardChooseClick::IsAllowChoose(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  // The reply has come, so the cooldown need not run out.
  if (btnClickDistanceTime > 0) btnClickDistanceTime = 0;
  // Read whole before anything changes: a body cut past the capacity throws and applies nothing.
  pack->Reset();
  const int32_t balance = pack->ReadInt();
  const int16_t bingoNum = pack->ReadShort();
  const int32_t mapId = pack->ReadInt();
  const int16_t cardNum = pack->ReadShort();
  const int16_t multiple = pack->ReadShort();
  const int16_t rounds = pack->ReadShort();
  const int16_t win = pack->ReadShort();
  const int16_t winRate = pack->ReadShort();

  Player::bingo_num = bingoNum;
  Player::roundNumForGame = rounds;
  Player::win = win;
  Player::winRate = winRate;

  // The purchase's cost is owed back until a normal round end takes it off again.
  const int64_t cost = static_cast<int64_t>(Player::ticket) - balance;
  // Works from the old balance, so it must precede the update of Player::ticket below. With 500
  // tickets before, 380 after and 30 already owed, cost is 120 and owed becomes 150. The sums are
  // 64-bit, so neither step overflows.
  const int64_t owed = static_cast<int64_t>(engine::Prefs::GetInt(PrefsKeys::kCompensate, 0)) + cost;
  // Holds this purchase's cost alone, while the preference below holds the running total. Both are
  // clamped to fit 32 bits instead of wrapping.
  Player::currentCompensateNum = static_cast<int32_t>(
      std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  engine::Prefs::SetInt(PrefsKeys::kCompensate,
                        static_cast<int32_t>(std::clamp<int64_t>(owed, std::numeric_limits<int32_t>::min(),
                                                                 std::numeric_limits<int32_t>::max())));

  // Keeps the balance from before the purchase, so it has to run before the next line.
  Player::oldTicketNum = Player::ticket;
  Player::ticket = balance;
  Player::userChooseCardNum = cardNum;
  // 8 cards give selectIndex 4. A count that is not in the table leaves selectIndex unchanged.
  for (int32_t i = 0; i < 4; ++i)
    if (kCardNums[i] == cardNum) selectIndex = i + 1;

  room_links::RefreshClientUserInfoUI();
  SetActive(SelectObj, true);
  if (RoomInformationDetailBtn) RoomInformationDetailBtn->Object().SetActive(false);
  ShowReadWithIndex(selectIndex);

  RecordPush::SF_Custom("GameRound", {});
  RecordPush::SF_Custom("GameRound-" + std::to_string(cardNum) + "-Card", {});
  RecordPush::SF_Custom("GameRound-" + std::to_string(multiple) + "-multiple", {});
  // Uses the map id from the reply, not Player::gameId. Maps numbered above 10, or without a row,
  // send no event of their own.
  if (auto map = csvBigMapModel::GetBigMapData(mapId); map && map->Number <= 10)
    RecordPush::SF_Custom("MainGame-" + std::to_string(map->Number), {});
  ShowEachCardCoinPrice();
}

void CardChooseClick::GetChooseCardAndHardRet(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  const uint8_t canJoin = pack->ReadByte();
  pack->ReadInt();  // card count
  pack->ReadInt();  // bingo count
  pack->ReadInt();  // player count
  // A value other than 1 or 0 leaves the earlier answer standing.
  if (canJoin == 1)
    Player::canJoinGame = true;
  else if (canJoin == 0)
    Player::canJoinGame = false;
}

void CardChooseClick::ReconnectToGetInfoRet(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  const int16_t isNext = pack->ReadShort();
  pack->ReadShort();  // status
  pack->ReadInt();    // milliseconds
  // Any other value means the panel is not reopened, and nothing is changed.
  if (isNext != 1) return;
  Player::hasSelectCard = false;
  SetActive(UICardChoose, true);
  SetActive(UIRoomInformation, false);
  // Goes through all four buttons, since ShowReadWithIndex disabled the three that were not bought
  // and marked the fourth.
  for (int32_t i = 1; i <= 4; ++i) {
    if (engine::Button* button = CardButton(i)) button->interactable = true;
    if (engine::SceneObject* mark = ChosenMark(i)) mark->SetActive(false);
  }
  Player::userChooseCardNum = 0;
  // The reopened buttons must be able to buy for the next round: buying stops while a choice stands.
  selectIndex = 0;
}

// ---- Choice and swap ----

void CardChooseClick::ShowReadWithIndex(int32_t index) {
  // Runs before the range check, so the wait begun in BuyCards ends even when no valid button
  // index comes with the reply.
  room_links::EndNetToSever();
  if (index < 1 || index > 4) return;
  Player::hasSelectCard = true;
  if (engine::SceneObject* mark = ChosenMark(index)) mark->SetActive(true);
  // The bought button stays enabled; a further press on it is stopped by selectIndex in BuyCards.
  for (int32_t i = 1; i <= 4; ++i)
    if (i != index)
      if (engine::Button* button = CardButton(i)) button->interactable = false;
  // The delay leaves the chosen mark in view before the panels swap. The method is given as a
  // string, so renaming ShowReady means changing this line and its entry in Register.
  CallNamedLater("ShowReady", kShowReadyDelay);
}

void CardChooseClick::ShowReady() {
  room_links::SwapPanels(UICardChoose.Get(), UIRoomInformation.Get());
  const std::shared_ptr<engine::Sprite>* packs[] = {&cardImg1, &cardImg2, &cardImg3, &cardImg4};
  // selectIndex is read now, not when the call was scheduled. If it has gone back to 0 in between,
  // the picture is left alone and the array is not read out of range.
  if (ReadySelectImg && selectIndex >= 1 && selectIndex <= 4) {
    ReadySelectImg->SetSprite(*packs[selectIndex - 1]);
    ReadySelectImg->SetNativeSize();
  }
}

// Takes the 1-based index that selectIndex uses. Null stands for an index outside 1 to 4 as well
// as for an unassigned button, so callers test the result. ChosenMark works the same way.
engine::Button* CardChooseClick::CardButton(int32_t index) const {
  const engine::Ref<engine::Button>* buttons[] = {&Btn1, &Btn2, &Btn3, &Btn4};
  return index >= 1 && index <= 4 ? buttons[index - 1]->Get() : nullptr;
}

engine::SceneObject* CardChooseClick::ChosenMark(int32_t index) const {
  const engine::Ref<engine::SceneObject>* marks[] = {&SeleceImg1, &SeleceImg2, &SeleceImg3, &SeleceImg4};
  return index >= 1 && index <= 4 ? marks[index - 1]->Get() : nullptr;
}

void CardChooseClick::HandleDic(const std::string& text, std::map<int32_t, int32_t>& dic) {
  // "1#5|2#7" stores 1 = 5 and 2 = 7. The map is not cleared first: older entries stay, and a
  // repeated key takes its last value.
  for (auto piece : engine::SplitKeepEmpty(text, '|')) {
    auto parts = engine::SplitKeepEmpty(piece, '#');
    // Drops pieces without exactly one "#", such as the empty one after a trailing "|", with no
    // warning; the warning below is for two parts that are not both integers.
    if (parts.size() != 2) continue;
    auto key = engine::ParseInt32(parts[0]);
    auto value = engine::ParseInt32(parts[1]);
    if (!key || !value) {
      engine::Log::Warning("HandleDic: \"" + std::string(piece) + "\" is not key#value of integers; skipped");
      continue;
    }
    dic[*key] = *value;
  }
}

// ---- Registry ----

void CardChooseClick::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("CardChooseClick")) return;
  using C = CardChooseClick;
  // The strings are the names the registry knows these members by, so they have to survive a
  // rename in C++. OnStart overwrites hardLevelId with the player's stored choice, while
  // selectIndex and btnClickDistanceTime keep whatever value they hold.
  registry.Register<C>("CardChooseClick", "Behaviour")
      .Field("Btn1", &C::Btn1)
      .Field("SeleceImg1", &C::SeleceImg1)
      .Field("text1", &C::text1)
      .Field("Btn2", &C::Btn2)
      .Field("SeleceImg2", &C::SeleceImg2)
      .Field("text2", &C::text2)
      .Field("Btn3", &C::Btn3)
      .Field("SeleceImg3", &C::SeleceImg3)
      .Field("text3", &C::text3)
      .Field("Btn4", &C::Btn4)
      .Field("SeleceImg4", &C::SeleceImg4)
      .Field("text4", &C::text4)
      .Field("UICardChoose", &C::UICardChoose)
      .Field("UIRoomInformation", &C::UIRoomInformation)
      .Field("ReadySelectImg", &C::ReadySelectImg)
      .Field("cardImg1", &C::cardImg1)
      .Field("cardImg2", &C::cardImg2)
      .Field("cardImg3", &C::cardImg3)
      .Field("cardImg4", &C::cardImg4)
      .Field("addDefault", &C::addDefault)
      .Field("reduceDefault", &C::reduceDefault)
      .Field("addEnable", &C::addEnable)
      .Field("reduceEnable", &C::reduceEnable)
      .Field("boxImg1", &C::boxImg1)
      .Field("boxImg2", &C::boxImg2)
      .Field("boxImg3", &C::boxImg3)
      .Field("boxImg4", &C::boxImg4)
      .Field("lockImage1", &C::lockImage1)
      .Field("lockImage2", &C::lockImage2)
      .Field("lockImage3", &C::lockImage3)
      .Field("lockImage4", &C::lockImage4)
      .Field("leftEasyBtn", &C::leftEasyBtn)
      .Field("showHardLevelText", &C::showHardLevelText)
      .Field("rightHardBtn", &C::rightHardBtn)
      .Field("guideBlackImage", &C::guideBlackImage)
      .Field("RedKuangImage", &C::RedKuangImage)
      .Field("RoomInformationDetailBtn", &C::RoomInformationDetailBtn)
      .Field("SelectObj", &C::SelectObj)
      .Field("NormalLevelObj", &C::NormalLevelObj)
      .Field("DoubleLevelObj", &C::DoubleLevelObj)
      .Field("TrerleLevelObj", &C::TrerleLevelObj)
      .Field("EpicLevelObj", &C::EpicLevelObj)
      .Field("hardLevelId", &C::hardLevelId)
      .Field("selectIndex", &C::selectIndex)
      .Field("btnClickDistanceTime", &C::btnClickDistanceTime)
      .Field("IsShowDoubleHardLevelGuide", &C::IsShowDoubleHardLevelGuide)
      .Operation("Btn1Click", &C::Btn1Click)
      .Operation("Btn2Click", &C::Btn2Click)
      .Operation("Btn3Click", &C::Btn3Click)
      .Operation("Btn4Click", &C::Btn4Click)
      .Operation("EasyClick", &C::EasyClick)
      .Operation("HardClick", &C::HardClick)
      .Operation("ShowEachCardCoinPrice", &C::ShowEachCardCoinPrice)
      .Operation("UpdateHardLevelUI", &C::UpdateHardLevelUI)
      .Operation("ShowReadWithIndex", &C::ShowReadWithIndex)
      .Operation("ShowReady", &C::ShowReady);
}

}  // namespace bingo
