/*
 * Shows achievement banners and daily-task notices on one layer that outlives the scene it was
 * created in. Server packages come in through two handlers: achievement ids are collected in
 * Player::achievementArr until ShowUserAchievement is called, while a finished daily task queues
 * an award window on MidCanvasControl. The daily banner is separate: other code calls it through
 * UiHooks, and showObjArr keeps the clones until they are slid away. OnCreate wires handlers and
 * hook for the first instance only, and OnDestroy takes them back.
 */
#include "hall_ui/AchievementCanvasControl.h"

#include <string>

#include "config/csvAchievementModel.h"
#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"
#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MessageBody.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

std::shared_ptr<engine::TemplateAsset> DailyAwardTemplate(const char* name) {
  return std::dynamic_pointer_cast<engine::TemplateAsset>(LuaCallVelk::GetAssetFromAB(
      AchievementCanvasControl::kDailyAwardBundle, name, engine::AssetKind::Template, 0, false));
}

// Used for adding and for removing alike, so both sides build the handler from the same owner,
// name and method. DailyTaskHandler does the same for the other command.
PackageEventHandler AchievementHandler(AchievementCanvasControl* owner) {
  return PackageEventHandler::Of(owner, "UserGetAchievement", &AchievementCanvasControl::UserGetAchievement);
}

PackageEventHandler DailyTaskHandler(AchievementCanvasControl* owner) {
  return PackageEventHandler::Of(owner, "GetChangleProgressFromDayChangle",
                                 &AchievementCanvasControl::GetChangleProgressFromDayChangle);
}

}  // namespace

// Only collects the id; nothing is shown until ShowUserAchievement runs. The size of 4 matches the
// int read next.
void AchievementCanvasControl::UserGetAchievement(const std::shared_ptr<Package>& pack) {
  if (!pack || !ResetToBody(*pack, 4, "UserGetAchievement")) return;
  Player::achievementArr.push_back(pack->ReadInt());
}

// Reacts to the value 5 alone and ignores others. The award window is not opened here but queued,
// so that it waits behind pop-ups already open.
void AchievementCanvasControl::GetChangleProgressFromDayChangle(const std::shared_ptr<Package>& pack) {
  if (!pack || !ResetToBody(*pack, 2, "GetChangleProgressFromDayChangle")) return;
  if (pack->ReadShort() != 5) return;
  auto* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("AchievementCanvasControl: no pop-up layer for the award window");
    return;
  }
  engine::Ref<AchievementCanvasControl> self(this);
  // The action can run after this layer is destroyed, so it holds a Ref. In that case it must
  // still close its entry, or the queue would stay stuck on it.
  mid->AddPush(ABName::None, "", "", 0, nullptr, [self] {
    if (self) {
      self->ShowDailyProgressOverAwardWithDownAnimation();
    } else if (MidCanvasControl::Instance) {
      engine::Log::Warning("AchievementCanvasControl: the banner layer is gone; the award window is skipped");
      MidCanvasControl::Instance->CloseAndShowNext();
    }
  }, false, false, 3, true);
  bool inHallOrRoom = Player::currentScene == PlayerCurrentScene::PlayerAtHallScene ||
                      Player::currentScene == PlayerCurrentScene::PlayerAtReadyScene;
  // Starts the queue only in the hall or the ready scene and with no pop-up open. In other scenes
  // the entry stays queued until a later ShowPush, such as the one ShowMapPoints3 makes on
  // arrival.
  if (!mid->pushPrefabArr.empty() && !(mid->blackBg && mid->blackBg->ActiveSelf()) && inHallOrRoom) mid->ShowPush();
}

void AchievementCanvasControl::ShowUserAchievement() {
  if (Player::achievementArr.empty()) return;
  const int32_t id = Player::achievementArr.back();
  if (auto model = csvAchievementModel::GetAchievementDataWithId(id)) {
    // The first part picks the picture: "3#7" loads "Achievement_3".
    auto kinds = engine::SplitKeepEmpty(model->Achievement_type, '#');
    if (!kinds.empty()) {
      if (auto sprite = LuaCallVelk::GetAchievementImage("Achievement_" + std::string(kinds[0])); sprite && leftIconImage)
        leftIconImage->SetSprite(sprite);
    }
    if (midText) midText->SetText(model->Name);
    auto awards = engine::SplitKeepEmpty(model->Complete_awards, '#');
    // Expects kind, icon name and amount: "0#gold#50" sets the icon "gold" and the text "x50".
    // With another number of parts the right icon and the amount keep their earlier contents.
    if (awards.size() == 3) {
      // A kind that is not a number counts as not 0: the icon is left, the amount still shown.
      if (engine::ParseInt32(awards[0]) == 0 && rightIconImage)
        rightIconImage->SetSprite(LuaCallVelk::GetIconImage(std::string(awards[1])));
      if (numText) numText->SetText("x" + std::string(awards[2]));
    }
  } else {
    engine::Log::Warning("ShowUserAchievement: no achievement record for id " + std::to_string(id) +
                         "; the banner keeps its contents");
  }

  if (AchievementObjModel) {
    // A slide started during another would take a mid-slide place as its rest place.
    if (slide_.IsActive()) slide_.Complete();
    auto& t = AchievementObjModel->GetTransform();
    engine::Vector3 rest = t.Position();
    // Scales the width from a 1280-wide layout to the screen. A size of 320 on a 1920-wide screen
    // gives 320 * 1.5 = 480, so a banner resting at x 2000 slides to 1520.
    float width = t.Size().x * (static_cast<float>(engine::Device::ScreenWidth()) / 1280.0f);
    engine::Vector3 shown{rest.x - width, rest.y, rest.z};
    slide_ = engine::Tweens::NewSequence();
    // The middle move goes to the place already reached and so acts as a two-second hold; the
    // whole slide takes 1 + 2 + 1 = 4 seconds.
    slide_.Append(engine::Tweens::Move(t, shown, 1.0f))
        .Append(engine::Tweens::Move(t, shown, 2.0f))
        .Append(engine::Tweens::Move(t, rest, 1.0f));
  }
  // Only the last achievement of a batch is shown.
  Player::achievementArr.clear();
}

// Starts the clone at defaultPos and moves it to showPos within one second. Either may be missing:
// the banner then starts where the template puts it, or does not move. It stays until
// HiddenDailyProgressWithUpAnimation removes it.
void AchievementCanvasControl::ShowDailyProgressWithDownAnimation() {
  auto prefab = DailyAwardTemplate("UItop_chcShow");
  if (!prefab) {
    engine::Log::Warning("AchievementCanvasControl: no \"UItop_chcShow\" in \"" + std::string(kDailyAwardBundle) + "\"");
    return;
  }
  engine::SceneObject* banner = engine::Clone(prefab, &Object(), engine::Placement::KeepLocal);
  showObjArr.push_back(banner);
  if (defaultPos) banner->GetTransform().SetPosition(defaultPos->GetTransform().Position());
  if (showPos) engine::Tweens::Move(banner->GetTransform(), showPos->GetTransform().Position(), 1.0f);
}

// Runs as the action of the entry queued in GetChangleProgressFromDayChangle. The background is
// switched on only once the window exists.
void AchievementCanvasControl::ShowDailyProgressOverAwardWithDownAnimation() {
  auto* mid = MidCanvasControl::Instance.Get();
  auto prefab = DailyAwardTemplate("AwardChallengeUI");
  if (!prefab || !mid || !mid->blackBg) {
    engine::Log::Warning("AchievementCanvasControl: no \"AwardChallengeUI\" in \"" + std::string(kDailyAwardBundle) +
                         "\" or no pop-up layer; the queue goes on");
    // The head opened nothing: it must not stay at the head for every later ShowPush.
    if (mid) mid->CloseAndShowNext();
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, mid->blackBg.Get(), engine::Placement::KeepLocal);
  mid->blackBg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

void AchievementCanvasControl::HiddenDailyProgressWithUpAnimation() {
  for (auto& ref : showObjArr) {
    engine::SceneObject* banner = ref.Get();
    if (!banner) continue;
    // Without defaultPos the target is the banner's own place: it stands still for the second and
    // is then destroyed.
    engine::Vector3 to = defaultPos ? defaultPos->GetTransform().Position() : banner->GetTransform().Position();
    engine::Ref<engine::SceneObject> weak(banner);
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Move(banner->GetTransform(), to, 1.0f))
        .AppendCallback([weak] {
          if (weak) engine::Destroy(weak.Get());
        });
  }
  // Cleared while the slides still run, so a second call does not animate the same banners again;
  // the callbacks hold their own Refs.
  showObjArr.clear();
}

void AchievementCanvasControl::OnCreate() {
  // A second instance destroys itself and its separately kept model, and returns before it
  // registers anything, so the first one keeps its handlers and hook.
  if (Instance && Instance.Get() != this) {
    if (AchievementObjModel) engine::Destroy(AchievementObjModel.Get());
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
  if (AchievementObjModel) engine::MarkSurvivor(AchievementObjModel.Get());
  NetEventHandler::AddNetEvent(PackCommand::SC_Achievement_Ret, AchievementHandler(this));
  NetEventHandler::AddNetEvent(PackCommand::SC_DailyTaskFinish_Ret, DailyTaskHandler(this));
  registered_ = true;
  // Captures nothing and looks up Instance at each call, so the hook holds no pointer to a
  // destroyed layer.
  UiHooks::Current().ShowDailyProgressWithDownAnimation = [] {
    if (Instance) Instance->ShowDailyProgressWithDownAnimation();
  };
}

void AchievementCanvasControl::OnDestroy() {
  if (registered_) {
    NetEventHandler::RomoveNetEvent(PackCommand::SC_Achievement_Ret, AchievementHandler(this));
    NetEventHandler::RomoveNetEvent(PackCommand::SC_DailyTaskFinish_Ret, DailyTaskHandler(this));
    registered_ = false;
  }
  // Only the current instance may clear Instance and the hook; a duplicate being destroyed must
  // leave those of the first in place.
  if (Instance.Get() != this) return;
  Instance = nullptr;
  UiHooks::Current().ShowDailyProgressWithDownAnimation = nullptr;
}

void AchievementCanvasControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless: the type is registered once.
  if (registry.Find("AchievementCanvasControl")) return;
  registry.Register<AchievementCanvasControl>("AchievementCanvasControl", "Behaviour")
      .Field("AchievementObjModel", &AchievementCanvasControl::AchievementObjModel)
      .Field("leftIconImage", &AchievementCanvasControl::leftIconImage)
      .Field("midText", &AchievementCanvasControl::midText)
      .Field("rightIconImage", &AchievementCanvasControl::rightIconImage)
      .Field("numText", &AchievementCanvasControl::numText)
      .Field("defaultPos", &AchievementCanvasControl::defaultPos)
      .Field("showPos", &AchievementCanvasControl::showPos)
      .Field("showObj", &AchievementCanvasControl::showObj)
      .Operation("ShowUserAchievement", &AchievementCanvasControl::ShowUserAchievement)
      .Operation("ShowDailyProgressWithDownAnimation", &AchievementCanvasControl::ShowDailyProgressWithDownAnimation)
      .Operation("ShowDailyProgressOverAwardWithDownAnimation",
                 &AchievementCanvasControl::ShowDailyProgressOverAwardWithDownAnimation)
      .Operation("HiddenDailyProgressWithUpAnimation", &AchievementCanvasControl::HiddenDailyProgressWithUpAnimation);
}

// Drops the handles only; no object is destroyed and no handler removed.
void AchievementCanvasControl::ResetForTests() {
  Instance = nullptr;
  showObjArr.clear();
}

}  // namespace bingo
