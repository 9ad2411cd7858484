/*
 * Draws the player bar from Player's state and opens the user-center window. OnStart subscribes to
 * two events and draws once: one event redraws the bar through Draw with rolling counters, the
 * other writes values carried in its package straight to the counters. tickets_ and items_ hold
 * the running roll of each counter, and a counter's roll is killed before a new value is written.
 * A click queues ShowUserCenter, which reuses a live window, opens one from the cached bundle or
 * starts LoadUserCenter; the last two routes meet in OpenUserCenter, and their failures hand the
 * queue on.
 */
#include "room/ShowReadyUserInfo.h"

#include <cstdint>
#include <string>

#include "config/csvLevelModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/LuaCallVelkAssets.h"
#include "room/ReadyRoomLinks.h"

namespace bingo {

namespace {

// The pop-up queue's entry type of the user-center window.
constexpr int32_t kUserCenterQueueType = 3;

// OnStart and OnDestroy both build their handlers through these helpers, so the removal passes the
// same target, name and method as the addition.
PackageEventHandler RefreshHandler(ShowReadyUserInfo* self) {
  return PackageEventHandler::Of(self, "RefreshUserUI", &ShowReadyUserInfo::RefreshUserUI);
}

PackageEventHandler CountersHandler(ShowReadyUserInfo* self) {
  return PackageEventHandler::Of(self, "RefreshUserUserTicketAndItemWithoutRall",
                                 &ShowReadyUserInfo::RefreshUserUserTicketAndItemWithoutRall);
}

void SetCount(const engine::Ref<engine::Text>& text, int64_t value) {
  if (text) text->SetText(engine::Format("{0}", value));
}

// Hands the queue on; the window could not be shown.
void HandOn(const std::string& why) {
  engine::Log::Error("ShowUserCenter: " + why + "; the queue goes on");
  // Without the pop-up layer the request goes through the UI hook instead.
  if (MidCanvasControl* mid = MidCanvasControl::Instance.Get())
    mid->CloseAndShowNext();
  else
    UiHooks::CloseAndShowNext();
}

void OpenUserCenter(const std::shared_ptr<engine::Bundle>& bundle) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  auto prefab = bundle ? bundle->Load<engine::TemplateAsset>(ShowReadyUserInfo::kUserInfoTemplate) : nullptr;
  if (!prefab) {
    HandOn(std::string("no template \"") + ShowReadyUserInfo::kUserInfoTemplate + "\" in \"" +
           ShowReadyUserInfo::kUserInfoBundle + "\"");
    return;
  }
  if (!mid || !mid->blackBg) {
    HandOn("no pop-up background");
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, mid->blackBg.Get(), engine::Placement::KeepLocal);
  // ShowUserCenter searches for this name, so the next opening finds this window while it lives
  // instead of cloning another.
  window->SetName(ShowReadyUserInfo::kUserCenterName);
  Helper::UIOpenSwoosher(&window->GetTransform());
}

// Touches no bar: it runs on the pop-up layer, which outlives the room's scene.
engine::Routine LoadUserCenter() {
  std::string error;
  // A path that cannot be joined leaves the bundle null and the reason in error, so it leaves
  // through the same check below as a failed load.
  auto path = engine::SafeJoin(engine::Folders::Persistent(), ShowReadyUserInfo::kUserInfoBundle, &error);
  std::shared_ptr<engine::Bundle> bundle;
  if (path) {
    auto opening = engine::Bundle::OpenLater(*path);
    co_await opening;
    bundle = opening->Result();
    if (!bundle) error = opening->Error();
  }
  if (!bundle) {
    HandOn(std::string("cannot load \"") + ShowReadyUserInfo::kUserInfoBundle + "\": " + error);
    co_return;
  }
  // Cached before use, so that the next opening can skip the load even if this one fails in
  // OpenUserCenter.
  ABManager::SaveAB(ABName::UserInfo, bundle);
  OpenUserCenter(bundle);
}

}  // namespace

void ShowReadyUserInfo::OnStart() {
  if (!registered_) {
    registered_ = true;
    NetEventHandler::AddNetEvent(PackCommand::CC_RefreshUserInfoShowUI, RefreshHandler(this));
    NetEventHandler::AddNetEvent(PackCommand::CC_RefreshUserTicketAndItemWithoutRall, CountersHandler(this));
  }
  const engine::Ref<ShowReadyUserInfo> self(this);
  for (const auto* button : {&userCenterBtn, &userCenterBtn2})
    if (*button) (*button)->onClick.Add(this, [self] {
      if (self) self->BtnClick();
    });
  ShowInfo();
}

void ShowReadyUserInfo::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshUserInfoShowUI, RefreshHandler(this));
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshUserTicketAndItemWithoutRall, CountersHandler(this));
}

void ShowReadyUserInfo::ShowInfo() { Draw(false); }

void ShowReadyUserInfo::ShowInfoWithRallText() { Draw(true); }

void ShowReadyUserInfo::RefreshUserUI(const std::shared_ptr<Package>&) { ShowInfoWithRallText(); }

void ShowReadyUserInfo::Draw(bool roll) {
  if (userKuangImg) {
    if (auto frame = LuaCallVelk::GetHeadKuangImage("kuang_" + std::to_string(Player::iconId)))
      userKuangImg->SetSprite(frame);
  }
  // Without a level row the bar and the percentage keep their last state; the level number is
  // still drawn.
  auto level = csvLevelModel::GetLevelData(Player::level);
  if (level && jingYanImage) {
    // A row that needs no experience to rise shows a full bar.
    jingYanImage->SetFillAmount(level->Upgrade_exp > 0
                                    ? static_cast<float>(Player::exp) / static_cast<float>(level->Upgrade_exp)
                                    : 1.0f);
  }
  if (LevelText) LevelText->SetText(engine::Format("{0}", Player::level));
  if (!roll) {
    // A roll still running would write over the values set here with its remaining steps.
    tickets_.Kill(false);
    items_.Kill(false);
    SetCount(coinText1, Player::ticket);
    SetCount(coinText2, Player::GetItemTotalCount());
  }
  if (level && expPercentText) expPercentText->SetText(ExpPercentText(Player::exp, level->Upgrade_exp));
  if (roll) {
    Roll(coinText1.Get(), Player::ticket, tickets_);
    Roll(coinText2.Get(), Player::GetItemTotalCount(), items_);
  }

  if (userIcon && Player::isFBLogin) {
    // The avatar already in memory is used first; otherwise a saved id, if there is one, is handed
    // to GameManager together with the icon's object.
    if (Player::UserFBIconSp) {
      userIcon->SetSprite(Player::UserFBIconSp);
    } else if (std::string id = engine::Prefs::GetString(PrefsKeys::kUserFBId); !id.empty()) {
      if (GameManager* root = GameManager::Instance.Get()) root->SetUserFBIcon(id, &userIcon->Object());
    }
  }
}

void ShowReadyUserInfo::Roll(engine::Text* text, int32_t to, engine::Sequence& running) {
  if (!text) return;
  // One roll per counter: a new one starts from what the counter shows now.
  running.Kill(false);
  // Read after the kill, when the text no longer changes. Text that is not a number gives no start
  // value, so the new value is set without rolling.
  auto from = engine::ParseInt32(text->GetText());
  if (!from) {
    text->SetText(engine::Format("{0}", to));
    return;
  }
  running = ShowTextWithRall(*from, to, text);
}

engine::Sequence ShowReadyUserInfo::ShowTextWithRall(int32_t startValue, int32_t endValue, engine::Text* text) {
  // In 64 bits the difference of any two 32-bit values fits.
  const int64_t s = startValue;
  const int64_t e = endValue;
  const int64_t d = e - s;
  if (!text || d == 0) return engine::Sequence();
  engine::Sequence seq = engine::Tweens::NewSequence();
  auto step = [&](int64_t value) {
    seq.Append(engine::Tweens::Type(*text, engine::Format("{0}", value), kRollStep, true));
  };
  // Beyond 100 just the end of the count is shown. From 50 to 380 the difference is 330 and r is
  // 30, so the text jumps to 350 and counts to 380 in 31 steps. An exact multiple such as 300 uses
  // r = 100 and takes 101 steps; a difference of exactly 100 goes to the plain branch below and
  // takes 100.
  if (d > 100) {
    int64_t r = d % 100;
    if (r == 0) r = 100;
    for (int64_t v = e - r; v <= e; ++v) step(v);
  } else if (d < -100) {
    // The remainder keeps the sign of d: from 380 down to 50 it is -30, so v starts at 80 and
    // falls to 50.
    int64_t r = d % 100;
    if (r == 0) r = -100;
    for (int64_t v = e - r; v >= e; --v) step(v);
  } else if (d > 0) {
    for (int64_t v = s + 1; v <= e; ++v) step(v);
  } else {
    for (int64_t v = s - 1; v >= e; --v) step(v);
  }
  return seq;
}

std::string ShowReadyUserInfo::ExpPercentText(int32_t exp, int32_t upgradeExp) {
  if (upgradeExp <= 0) return "100%";
  const float fraction = static_cast<float>(exp) / static_cast<float>(upgradeExp);
  // 7 of 8 gives 0.875000, which is cut to 0.875 and shown as 87.5%. The cut drops digits and does
  // not round: 0.999500 becomes 0.999.
  std::string text = engine::Format("{0:F6}", fraction).substr(0, 5);
  auto value = engine::ParseDouble(text);
  return engine::Format("{0}", value.value_or(0) * 100) + "%";
}

void ShowReadyUserInfo::RefreshUserUserTicketAndItemWithoutRall(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->ResetLocalMessage();
  const int32_t tickets = pack->ReadInt();
  const int32_t items = pack->ReadInt();
  if (!coinText1 || !coinText2) {
    engine::Log::Info("RefreshUserUserTicketAndItemWithoutRall: the counters are missing");
    return;
  }
  // A negative value leaves its counter and that counter's roll untouched, so a package can change
  // just one of the two; 0 is a real value and is shown.
  if (tickets >= 0) {
    tickets_.Kill(false);
    SetCount(coinText1, tickets);
  }
  if (items >= 0) {
    items_.Kill(false);
    SetCount(coinText2, items);
  }
}

void ShowReadyUserInfo::BtnClick() {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("ShowReadyUserInfo: no pop-up queue for the user center");
    return;
  }
  const engine::Ref<ShowReadyUserInfo> self(this);
  mid->AddPush(ABName::None, "", "", 0, nullptr,
               [self] {
                 // A bar gone with its scene must not hold the queue's head for ever.
                 if (self)
                   self->ShowUserCenter();
                 else
                   HandOn("the player bar is gone");
               },
               false, true, kUserCenterQueueType, true);
  // An active background means a window is already up, so the new entry waits its turn; otherwise
  // the queue is started here.
  if (!mid->blackBg || !mid->blackBg->ActiveSelf()) mid->ShowPush();
}

void ShowReadyUserInfo::ShowUserCenter() {
  room_links::PlayHallAudio(1, "Click_effect", false);
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (mid && mid->blackBg) mid->blackBg->SetActive(true);
  engine::SceneObject* live = engine::SceneObject::FindGlobal(kUserCenterName, true);
  // A window already marked for destruction may still turn up in the search but cannot be reused.
  if (live && !live->IsMarkedForDestroy()) {
    live->SetActive(true);
    Helper::UIOpenSwoosher(&live->GetTransform());
    return;
  }
  if (auto cached = ABManager::GetABWithABName(ABName::UserInfo)) {
    OpenUserCenter(cached);
    return;
  }
  // With the pop-up layer as host, the load goes on and can still release the queue if this bar is
  // destroyed meanwhile.
  engine::Behaviour* host = mid ? static_cast<engine::Behaviour*>(mid) : this;
  host->StartRoutine(LoadUserCenter());
}

void ShowReadyUserInfo::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowReadyUserInfo")) return;
  using C = ShowReadyUserInfo;
  registry.Register<C>("ShowReadyUserInfo", "Behaviour")
      .Field("userIcon", &C::userIcon)
      .Field("userKuangImg", &C::userKuangImg)
      .Field("nameText", &C::nameText)
      .Field("jingYanImage", &C::jingYanImage)
      .Field("LevelText", &C::LevelText)
      .Field("expPercentText", &C::expPercentText)
      .Field("coinText1", &C::coinText1)
      .Field("coinText2", &C::coinText2)
      .Field("coinText3", &C::coinText3)
      .Field("userCenterBtn", &C::userCenterBtn)
      .Field("userCenterBtn2", &C::userCenterBtn2)
      .Operation("ShowInfo", &C::ShowInfo)
      .Operation("ShowInfoWithRallText", &C::ShowInfoWithRallText)
      .Operation("BtnClick", &C::BtnClick)
      .Operation("ShowUserCenter", &C::ShowUserCenter);
}

}  // namespace bingo
