/*
 * Turns bingo claims into slots, text rows and avatars on the room panel. A claim read by
 * RefreshBingosFromServer is appended to the shared user list, gets a small text row from the
 * fourth claim on, and is then drawn by ShowUserRankList. A large slot's height doubles as its
 * state: away from its home line it is waiting to be filled, at home it is done, so OnStart must
 * measure the homes before it moves the slots down. Text rows are moved in release passes, and
 * hasBegainReleaseTextModel keeps ShowUserRankList from starting a second pass over a running one.
 * Avatars arrive later through routines that check their target again after the download.
 */
#include "room/UpdateRoomInformation.h"

#include <charconv>
#include <climits>
#include <string_view>

#include "config/csvIpModel.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

using Self = UpdateRoomInformation;

// One row ties a command to its handler. OnStart and OnDestroy both build their
// PackageEventHandler from the same row, so the removal names the same command, operation and
// method as the registration.
struct HandlerEntry {
  PackCommand command;
  const char* operation;
  void (Self::*method)(const std::shared_ptr<Package>&);
};

// Registered in this order, removed on destruction.
const HandlerEntry kHandlers[] = {
    {PackCommand::GC_UpdatePeopleAndCard_Ret, "UpdateGetRoomInformation", &Self::UpdateGetRoomInformation},
    {PackCommand::CC_LocalBingoRet, "RefreshBingosFromServer", &Self::RefreshBingosFromServer},
    {PackCommand::GC_StartNewRoundOfGames, "StartNewRoundOfGames", &Self::StartNewRoundOfGames},
    {PackCommand::CC_LocalNewGameStart, "StartGame", &Self::StartGame},
    {PackCommand::CC_RefreshUpdateRoomInformationShowUserRankList, "RefreshUpdateRoomInformationShowUserRankList",
     &Self::RefreshUpdateRoomInformationShowUserRankList},
};

// The order matters: InitObjects pairs entry 0 with the first slot, entry 1 with the second and
// entry 2 with the third.
const char* const kLargeSlots[] = {"BingoListModel1", "BingoListModel2", "BingoListModel3"};

// False for null as well as for an object that still exists but is already due for destruction, so
// one test covers both before a tween, a write or a second Destroy.
bool Live(const engine::SceneObject* o) { return o && !o->IsMarkedForDestroy(); }

// Points into the shared list itself, or is null while there is no GameManager. Callers copy the
// entries they pass on, since a push_back may move the elements.
std::vector<std::map<std::string, std::string>>* UserList() {
  return GameManager::Instance ? &GameManager::Instance->userListArr : nullptr;
}

// Looks up without inserting; a missing key reads the same as an empty value.
std::string Value(const UpdateRoomInformation::Entry& entry, const char* key) {
  auto found = entry.find(key);
  return found == entry.end() ? std::string() : found->second;
}

// The rank of an entry; INT_MAX for text that is no whole number, which ranks it after every claim.
int32_t RankOf(const UpdateRoomInformation::Entry& entry) {
  // The whole text has to be consumed: "12" gives 12, while "12a" stops early, "" has no digits
  // and "99999999999" overflows int32_t, so these three give INT_MAX. "-1" is a whole number and
  // gives -1.
  const std::string text = Value(entry, "rankNum");
  int32_t rank = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? rank : INT_MAX;
}

// Passes a null root through as null, so lookups can be chained, as SetModel does with NameText
// below RankText.
engine::SceneObject* Descendant(engine::SceneObject* root, std::string_view name) {
  return root ? root->FindInChildren(name, true) : nullptr;
}

// Does nothing for a null object or one without a Text, which lets callers pass a lookup result on
// unchecked.
void SetTextOf(engine::SceneObject* o, const std::string& text) {
  if (auto* t = o ? o->Get<engine::Text>() : nullptr) t->SetText(text);
}

// Letters, digits, "_" and "-" only: the reference becomes one segment of an address.
bool IsAvatarReference(std::string_view ref) {
  if (ref.empty()) return false;
  for (char c : ref) {
    // The ranges are spelled out, so the result does not depend on a locale. "ab_12" passes;
    // "a/b", ".." and "a?b" fail because "/", "." and "?" are not in the set.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The callers add one "/" of their own, so "icons//" has to become "icons" first. A base made only
// of slashes ends up empty.
std::string WithoutTrailingSlashes(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// The parameters are taken by value because the routine is suspended at the download and outlives
// the caller's strings. The target is held as a Ref for the same reason.
engine::Routine FetchAvatar(std::string url, std::string what, engine::Ref<engine::SceneObject> iconImage) {
  engine::WebOptions options;
  options.maxBytes = UpdateRoomInformation::kAvatarBytes;
  auto request = engine::Web::Get(url, options);
  co_await request;
  std::string error;
  auto texture = engine::TextureFromRequest(*request, &error);
  if (!texture) {
    engine::Log::Warning(what + ": the avatar at " + url + " did not load: " + error);
    co_return;
  }
  auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width),
                                                             static_cast<float>(texture->height)),
                                       engine::Vector2{0, 0});
  // The slot may have been destroyed during the download, so the target is fetched and tested only
  // now, after the wait. On a failed load the image keeps the sprite it had.
  engine::SceneObject* target = iconImage.Get();
  if (!sprite || !Live(target)) co_return;
  if (auto* image = target->Get<engine::Image>()) image->SetSprite(sprite);
}

}  // namespace

// ---- start and handlers ------------------------------------------------------------------------------

void UpdateRoomInformation::OnStart() {
  for (const auto& h : kHandlers)
    NetEventHandler::AddNetEvent(h.command, PackageEventHandler::Of(this, h.operation, h.method));
  listening_ = true;
  textModelPrefab = engine::Resources::Load<engine::TemplateAsset>("BingoListTextModel");
  if (!textModelPrefab) engine::Log::Error("UpdateRoomInformation: no built-in template \"BingoListTextModel\"");
  // InitPos has to run before MoveAllToBottom; the other way round the bottom position would be
  // recorded as the home of the three large slots and they would count as filled.
  InitPos();
  MoveAllToBottom();
  if (fourthUserObj) fourthUserObj->SetActive(false);
  if (fiveUserObj) fiveUserObj->SetActive(false);
}

void UpdateRoomInformation::OnDestroy() {
  // The flag is set only by OnStart, so a component destroyed before its start removes nothing,
  // and a second call has no effect.
  if (!listening_) return;
  listening_ = false;
  for (const auto& h : kHandlers)
    NetEventHandler::RomoveNetEvent(h.command, PackageEventHandler::Of(this, h.operation, h.method));
}

void UpdateRoomInformation::UpdateGetRoomInformation(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  for (int i = 0; i < 3; ++i) pack->ReadInt();
}

void UpdateRoomInformation::RefreshBingosFromServer(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  // The whole body first: a claim cut short changes nothing.
  pack->ResetLocalMessage();
  // The reads follow the order of the fields in the body, so adding, dropping or swapping one
  // shifts every value after it. Members and shared state are first written after the last read.
  const int32_t userId = pack->ReadInt();
  const int32_t second = pack->ReadInt();
  const int32_t rankNum = pack->ReadInt();
  const std::string nickName = pack->ReadString();
  const std::string icon = pack->ReadString();
  const int32_t iconId = pack->ReadInt();
  const int32_t bingoNum = pack->ReadInt();
  // Only 1 to 10 get the swoosh and the "Bingo<n>_effect" sound; 0 or 11, for example, is written
  // as plain text in silence.
  const bool counted = bingoNum >= 1 && bingoNum <= 10;

  if (engine::Text* text = bingoNumText.Get()) {
    if (!counted) {
      text->SetText(std::to_string(bingoNum));
    } else if (Helper::isReadToClickBig) {
      text->SetText(std::to_string(bingoNum));
      helper_.ButtonClickSwoosherWithSeq(&text->GetTransform());
    }
  }
  if (counted && GameManager::Instance)
    GameManager::Instance->PlayAudio(1, "Bingo" + std::to_string(bingoNum) + "_effect", false);

  const bool own = static_cast<int64_t>(userId) == Player::pid;
  if (own) {
    bool seen = false;
    for (const auto& [order, rank] : Player::bingoRankDict) seen = seen || rank == second;
    if (!seen) Player::bingoRankDict[static_cast<int32_t>(Player::bingoRankDict.size()) + 1] = rankNum;
  }
  Player::lastBingoRank = rankNum;
  Room::bingoNum = bingoNum;
  engine::Log::Info("RefreshBingosFromServer rank:" + std::to_string(rankNum) + " name:" + nickName + " icon:" + icon +
                    " iconId:" + std::to_string(iconId) + " bingoNum:" + std::to_string(bingoNum));

  // Without a root object the claim stops here, but the number text, Player::lastBingoRank and
  // Room::bingoNum have already been updated.
  auto* list = UserList();
  if (!list) {
    engine::Log::Error("UpdateRoomInformation: no root object; the claim of rank " + std::to_string(rankNum) +
                       " is not listed");
    return;
  }
  // An own claim is stored with Player::iconFBId in place of the icon that was sent, because
  // SetModel and PraiseBingo recognise own entries by comparing "icon" with that value.
  list->push_back({{"rankNum", std::to_string(rankNum)},
                   {"nickName", nickName},
                   {"icon", own ? Player::iconFBId : icon},
                   {"iconId", std::to_string(iconId)}});

  // The claim is already in the list, so the fourth one is the first to get a row; the three
  // before it use the large slots. Without the template the list still grows but no row is made.
  if (list->size() > 3 && textModelPrefab) {
    engine::SceneObject* row = engine::Clone(textModelPrefab, parentObj.Get(), engine::Placement::KeepLocal);
    // The row starts low and waits there until a release pass lifts it to a slot line.
    row->GetTransform().SetAnchoredPosition({0, -500});
    row->ForEachDescendant(
        [&](engine::SceneObject& o) {
          if (o.Name() == "RankText") SetTextOf(&o, std::to_string(rankNum) + "th");
          else if (o.Name() == "NameText") SetTextOf(&o, nickName);
        },
        true);
    textModelArr.emplace_back(row);
  }
  // Has to follow the push and the new row: the redraw reads the list's size, and the pass it may
  // start takes its target from the number of rows.
  ShowUserRankList();
}

// Only the two lower slots are hidden; the large slots, the text rows and the list stay as they
// are until StartGame.
void UpdateRoomInformation::StartNewRoundOfGames(const std::shared_ptr<Package>&) {
  engine::Log::Info("UpdateRoomInformation StartNewRoundOfGames");
  if (fourthUserObj) fourthUserObj->SetActive(false);
  if (fiveUserObj) fiveUserObj->SetActive(false);
}

void UpdateRoomInformation::StartGame(const std::shared_ptr<Package>&) {
  engine::Log::Info("UpdateRoomInformation StartGame");
  // Moving the large slots off their home lines is what makes ShowUserRankList fill them again.
  // The user list is not cleared here, so entries still in it would be drawn by the next redraw.
  MoveAllToBottom();
  for (auto& row : textModelArr)
    if (Live(row.Get())) engine::Destroy(row.Get());
  textModelArr.clear();
}

void UpdateRoomInformation::RefreshUpdateRoomInformationShowUserRankList(const std::shared_ptr<Package>&) {
  // The handlers are removed only in OnDestroy, so this event can still come in between the
  // marking and the removal.
  if (IsMarkedForDestroy()) return;
  ShowUserRankList();
}

// ---- slots ---------------------------------------------------------------------------------------------

engine::SceneObject* UpdateRoomInformation::Slot(int k) const {
  // Slots count from 1. The result is null for an unassigned slot too, so callers test it.
  switch (k) {
    case 1: return firstUserObj.Get();
    case 2: return secondUserObj.Get();
    case 3: return thirdUserObj.Get();
    case 4: return fourthUserObj.Get();
    case 5: return fiveUserObj.Get();
    default: return nullptr;
  }
}

engine::Vector3 UpdateRoomInformation::Home(int k) const {
  switch (k) {
    case 1: return firstUserObjPos;
    case 2: return secondUserObjPos;
    case 3: return thirdUserObjPos;
    case 4: return fourthUserObjPos;
    // Any number outside 1 to 4 gives the fifth home, unlike Slot, which gives null.
    default: return fiveUserObjPos;
  }
}

void UpdateRoomInformation::InitPos() {
  engine::Vector3* homes[] = {&firstUserObjPos, &secondUserObjPos, &thirdUserObjPos, &fourthUserObjPos,
                              &fiveUserObjPos};
  // Slot k belongs to homes[k - 1]; a slot that is not assigned keeps the home it had, zero at
  // first.
  for (int k = 1; k <= 5; ++k)
    if (engine::SceneObject* slot = Slot(k)) *homes[k - 1] = slot->GetTransform().Position();
  // Built last because it takes x and z from the first home measured just above.
  defaultBottomPos = {firstUserObjPos.x, -500, firstUserObjPos.z};
}

void UpdateRoomInformation::MoveAllToBottom() {
  for (int k = 1; k <= 3; ++k)
    if (engine::SceneObject* slot = Slot(k)) slot->GetTransform().SetPosition(defaultBottomPos);
}

void UpdateRoomInformation::ShowObjectWithAnimation(engine::SceneObject* obj, engine::Vector3 pos) {
  if (!Live(obj)) {
    engine::Log::Info("+++" + Object().Name());
    return;
  }
  // Unscaled time lets the move finish even while the game's time scale is zero. The tween runs on
  // after this call, so the object is not at pos yet when it returns.
  engine::Tweens::Move(obj->GetTransform(), pos, 0.2f).SetEase(engine::Ease::Linear).SetUnscaled(true);
}

void UpdateRoomInformation::HiddenObjWithSmallAnimation(engine::SceneObject* obj) {
  if (!Live(obj)) {
    engine::Log::Info("+++" + Object().Name());
    return;
  }
  // Shrinks the object to nothing over half a second but neither deactivates nor destroys it; that
  // is left to the caller.
  engine::Tweens::Scale(obj->GetTransform(), 0.0f, 0.5f).SetEase(engine::Ease::Linear).SetUnscaled(true);
}

// With two claims, slots 1 and 2 are handled and the loop ends at k = 3. A slot already on its
// home line is skipped, so its text and avatar are not set again. A fourth claim leaves the large
// slots alone and only starts a release pass.
void UpdateRoomInformation::ShowUserRankList() {
  auto* list = UserList();
  const size_t count = list ? list->size() : 0;
  engine::Log::Info("ShowUserRankList count:" + std::to_string(count));
  for (int k = 1; k <= 3; ++k) {
    if (count < static_cast<size_t>(k)) break;
    engine::SceneObject* slot = Slot(k);
    if (slot && slot->GetTransform().Position().y == Home(k).y) continue;
    // A copy: filling the slot can start praise marks, and nothing here may hold into the list.
    const Entry entry = (*list)[static_cast<size_t>(k - 1)];
    if (slot) SetModel(slot, entry, true);
    ShowObjectWithAnimation(slot, Home(k));
  }
  // While a pass is running new rows simply wait; the end of the pass starts the next one itself
  // if more than two are left.
  if (count > 3 && !hasBegainReleaseTextModel) BegainReleaseTextModel();
}

void UpdateRoomInformation::SetModel(engine::SceneObject* obj, const Entry& model) { SetModel(obj, model, false); }

void UpdateRoomInformation::SetModel(engine::SceneObject* obj, const Entry& model, bool isFrontThree) {
  if (!Live(obj)) return;
  const int32_t rank = RankOf(model);
  const std::string icon = Value(model, "icon");
  const std::string rankText = Value(model, "rankNum");
  if (rank <= 3) {
    // The highlight is found by position, as the first child of the first child, so reordering the
    // slot's children would switch some other object.
    engine::SceneObject* first = obj->ChildCount() > 0 ? obj->Child(0) : nullptr;
    engine::SceneObject* highlight = first && first->ChildCount() > 0 ? first->Child(0) : nullptr;
    if (icon == Player::iconFBId) {
      if (highlight) highlight->SetActive(true);
      PraiseBingo(rank);
    } else if (highlight) {
      // Slots are used again in later rounds, so a highlight left on by an own claim has to be
      // switched off for somebody else's.
      highlight->SetActive(false);
    }
  }
  if (!isFrontThree) {
    // In the small form NameText sits below RankText; without a RankText neither text is written.
    engine::SceneObject* rankObj = Descendant(obj, "RankText");
    SetTextOf(rankObj, rankText + "th");
    SetTextOf(Descendant(rankObj, "NameText"), Value(model, "nickName"));
    return;
  }
  SetTextOf(Descendant(obj, "NameText"), Value(model, "nickName"));
  engine::SceneObject* iconImage = Descendant(obj, "IconImage");
  if (!icon.empty() && iconImage) LoadAvatar(icon, rankText, iconImage);
  // The frame is looked for under the avatar image, or in the whole slot when there is none. An
  // iconId of 7 asks for the image "kuang_7".
  if (engine::SceneObject* frame = Descendant(iconImage ? iconImage : obj, "IconKuangImage")) {
    if (auto* image = frame->Get<engine::Image>())
      image->SetSprite(LuaCallVelk::GetHeadKuangImage("kuang_" + Value(model, "iconId")));
  }
}

void UpdateRoomInformation::LoadAvatar(const std::string& icon, const std::string& rank,
                                       engine::SceneObject* iconImage) {
  if (!IsAvatarReference(icon)) {
    engine::Log::Warning("UpdateRoomInformation: the avatar reference of the claim of rank " + rank +
                         " is not a plain name; not fetched");
    return;
  }
  engine::Ref<engine::SceneObject> target(iconImage);
  // The length decides the source: a reference of 8 or more characters goes to the social network,
  // one of 7 or fewer is a robot's icon name.
  if (icon.size() >= 8)
    StartRoutine(SetUserIcon(icon, target));
  else
    StartRoutine(SetRobotIcon(icon, target));
}

engine::Routine UpdateRoomInformation::SetUserIcon(std::string id, engine::Ref<engine::SceneObject> iconImage) {
  // Checked again because this routine is public and can be started without LoadAvatar; the id
  // goes straight into the address.
  if (!IsAvatarReference(id)) co_return;
  const std::string url = WithoutTrailingSlashes(engine::Settings::Current().socialPictureUrl) + "/" + id + "/picture";
  co_await FetchAvatar(url, "SetUserIcon", std::move(iconImage));
}

engine::Routine UpdateRoomInformation::SetRobotIcon(std::string name, engine::Ref<engine::SceneObject> iconImage) {
  if (!IsAvatarReference(name)) co_return;
  auto row = csvIpModel::GetFirstModel();
  // The robot icons' base address comes from the first row of the server table; with no row or an
  // empty address there is nothing to build on.
  if (!row || row->iconUrl.empty()) {
    engine::Log::Warning("SetRobotIcon: no icon address in the server table; no robot avatar");
    co_return;
  }
  co_await FetchAvatar(WithoutTrailingSlashes(row->iconUrl) + "/" + name + ".jpg", "SetRobotIcon",
                       std::move(iconImage));
}

void UpdateRoomInformation::PraiseBingo(int32_t currentRankNum) {
  auto* list = UserList();
  if (!list || !PraiseImage) return;
  // Works on a copy, so the loop does not depend on the shared list staying unchanged while marks
  // are made.
  const std::vector<Entry> entries = *list;
  for (size_t i = 0; i < entries.size(); ++i) {
    // For an own claim of rank 3 with others at ranks 1 and 2, both of those get a mark. An entry
    // whose rank text is no number counts as INT_MAX and gets none.
    if (Value(entries[i], "icon") == Player::iconFBId || RankOf(entries[i]) >= currentRankNum) continue;
    engine::SceneObject* mark = engine::Clone(*PraiseImage, nullptr, engine::Placement::KeepWorld);
    mark->SetActive(true);
    // The slot is chosen by the entry's place in the list, not by its rank. From the fourth entry
    // on, the mark stays without a parent.
    if (i < 3) {
      if (engine::SceneObject* slot = Slot(static_cast<int>(i) + 1)) mark->GetTransform().SetParent(slot, true);
    }
    // Set after the parenting, so that the offset is measured from the slot.
    mark->GetTransform().SetLocalPosition({48.5f, 54, 0});
    engine::Ref<engine::SceneObject> ref(mark);
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(Helper::UIOpenSwoosherWithReturn(&mark->GetTransform(), false));
    if (auto* image = mark->Get<engine::Image>())
      seq.Append(engine::Tweens::Fade(*image, 0, 1.5f).SetEase(engine::Ease::Linear).SetUnscaled(true));
    // The mark can disappear with its slot before the sequence ends, so the callback keeps a Ref
    // and tests it rather than holding a raw pointer.
    seq.AppendCallback([ref] {
      if (Live(ref.Get())) engine::Destroy(ref.Get());
    });
  }
}

// ---- release pass ----------------------------------------------------------------------------------------

void UpdateRoomInformation::RowArrived(const std::shared_ptr<Pass>& pass) {
  // With two rows the first arrival gives 1 against a target of 2 and the flag stays true; the
  // second gives 2 and clears it. With three or more rows these two arrivals cannot reach the
  // target, and the third row's completion takes over.
  ++pass->counter;
  hasBegainReleaseTextModel = pass->counter != targetTextModelArrCount;
}

// line 4 or 5: the row goes to that slot's line below the first slot.
void UpdateRoomInformation::MoveRow(engine::SceneObject* row, int line, const std::shared_ptr<Pass>& pass) {
  if (!Live(row)) return;
  const engine::Vector3 home = Home(line);
  // A row already on its line is counted at once, inside this call, without a tween.
  if (row->GetTransform().Position().y == home.y) {
    RowArrived(pass);
    return;
  }
  const float x = firstUserObj ? firstUserObj->GetTransform().Position().x : 0;
  engine::Tweens::Move(row->GetTransform(), {x, home.y, home.z}, 0.2f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled(true)
      .OnComplete([self = engine::Ref<UpdateRoomInformation>(this), pass] {
        if (self) self->RowArrived(pass);
      });
}

void UpdateRoomInformation::BegainReleaseTextModel() {
  // Each pass has its own counter, shared with its tweens, so late arrivals from an earlier pass
  // are not added to this one.
  auto pass = std::make_shared<Pass>();
  targetTextModelArrCount = static_cast<int32_t>(textModelArr.size());
  if (textModelArr.empty()) return;
  // Set before MoveRow, which may count an arrival at once: a single row already on its line has
  // to be able to clear the flag again.
  hasBegainReleaseTextModel = true;
  MoveRow(textModelArr[0].Get(), 4, pass);
  if (textModelArr.size() < 2) return;
  MoveRow(textModelArr[1].Get(), 5, pass);
  if (textModelArr.size() < 3) return;
  hasBegainReleaseTextModel = true;
  // From three rows on everything shifts by one: the oldest shrinks away, the second rises to the
  // fourth line and the third comes up to the fifth.
  HiddenObjWithSmallAnimation(textModelArr[0].Get());
  ShowObjectWithAnimation(textModelArr[1].Get(), {firstUserObj ? firstUserObj->GetTransform().Position().x : 0,
                                                  fourthUserObjPos.y, fourthUserObjPos.z});
  engine::SceneObject* third = textModelArr[2].Get();
  if (!Live(third)) return;
  const float x = firstUserObj ? firstUserObj->GetTransform().Position().x : 0;
  engine::Tweens::Move(third->GetTransform(), {x, fiveUserObjPos.y, fiveUserObjPos.z}, 0.2f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled(true)
      .OnComplete([self = engine::Ref<UpdateRoomInformation>(this)] {
        if (!self) return;
        auto& rows = self->textModelArr;
        if (!rows.empty()) {
          engine::SceneObject* oldest = rows.front().Get();
          rows.erase(rows.begin());
          if (Live(oldest)) engine::Destroy(oldest);
        }
        // The erase moves the remaining rows down one index. Four rows become three, which starts
        // another pass; that leaves two, which stay on the two lower lines, and the flag is
        // cleared.
        if (rows.size() > 2)
          self->BegainReleaseTextModel();
        else
          self->hasBegainReleaseTextModel = false;
      });
}

// ---- script operations ---------------------------------------------------------------------------------

void UpdateRoomInformation::InitObjects() {
  engine::SceneObject* panel = engine::SceneObject::FindGlobal("UIBingoUserList", true);
  if (!panel) return;
  auto textOf = [](engine::SceneObject* o) { return o ? o->Get<engine::Text>() : nullptr; };
  // Only empty references are filled, so objects assigned beforehand are kept. The names have to
  // match the scene letter for letter, including the spelling "BingoNumTetx".
  if (!bingoNumText) bingoNumText = textOf(panel->FindInChildren("BingoNumTetx", true));
  if (!playerNumText) playerNumText = textOf(panel->FindInChildren("UserNumText", true));
  if (!cardNumText) cardNumText = textOf(engine::SceneObject::FindGlobal("CardNumText", true));
  if (!parentObj) parentObj = panel->FindInChildren("BingoList", true);
  engine::Ref<engine::SceneObject>* slots[] = {&firstUserObj, &secondUserObj, &thirdUserObj};
  for (int i = 0; i < 3; ++i)
    if (!*slots[i]) *slots[i] = panel->FindInChildren(kLargeSlots[i], true);
}

void UpdateRoomInformation::HiddenAllRankObj() {
  for (int k = 1; k <= 5; ++k)
    if (engine::SceneObject* slot = Slot(k)) slot->SetActive(false);
}

void UpdateRoomInformation::ShowAllRankObj() {
  for (int k = 1; k <= 5; ++k)
    if (engine::SceneObject* slot = Slot(k)) slot->SetActive(true);
}

void UpdateRoomInformation::BtnClick() { ShowAllRankObj(); }

void UpdateRoomInformation::CheckStatuWithIndex(int32_t index) {
  // The same rule as in RowArrived, with the count supplied by the script.
  hasBegainReleaseTextModel = index != targetTextModelArrCount;
}

void UpdateRoomInformation::FourObjHidden() {
  engine::SceneObject* four = fourthUserObj.Get();
  if (!Live(four)) {
    engine::Log::Info("+++" + Object().Name());
    return;
  }
  engine::Tweens::Scale(four->GetTransform(), 0.0f, 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled(true)
      .OnComplete([] { engine::Log::Info("FourObjHidden complete"); });
}

void UpdateRoomInformation::FiveObjMove() {
  engine::SceneObject* five = fiveUserObj.Get();
  if (!Live(five)) {
    engine::Log::Info("+++" + Object().Name());
    return;
  }
  engine::SceneObject* copy = engine::Clone(*five, nullptr, engine::Placement::KeepWorld);
  copy->GetTransform().SetPosition(defaultBottomPos);
  if (parentObj) copy->GetTransform().SetParent(parentObj.Get(), false);
  // Both tweens last half a second, in which the panel or the copy may be destroyed, so the
  // callbacks hold Refs and test them.
  engine::Ref<UpdateRoomInformation> self(this);
  engine::Ref<engine::SceneObject> copyRef(copy);
  // The 5th slot moves up to the 4th line while the copy comes up from below into the 5th.
  engine::Tweens::Move(five->GetTransform(), fourthUserObjPos, 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled(true)
      .OnComplete([self] {
        if (!self) return;
        auto* list = UserList();
        engine::SceneObject* four = self->fourthUserObj.Get();
        if (Live(four)) {
          four->GetTransform().SetLocalScale({1, 1, 1});
          four->GetTransform().SetPosition(self->fourthUserObjPos);
          // The list is read when the move ends, not when it starts. With five entries this slot
          // shows the fourth, and the other callback gives the fifth to the fifth slot.
          if (list && list->size() >= 2) self->SetModel(four, Entry((*list)[list->size() - 2]), false);
        }
        if (self->fiveUserObj) self->fiveUserObj->SetActive(false);
      });
  engine::Tweens::Move(copy->GetTransform(), fiveUserObjPos, 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled(true)
      .OnComplete([self, copyRef] {
        if (!self) return;
        auto* list = UserList();
        engine::SceneObject* fiveObj = self->fiveUserObj.Get();
        if (Live(fiveObj)) {
          // The slot was itself moved up to the fourth line, so it is put back on its own before
          // it is filled.
          fiveObj->GetTransform().SetLocalScale({1, 1, 1});
          fiveObj->GetTransform().SetPosition(self->fiveUserObjPos);
          if (list && !list->empty()) self->SetModel(fiveObj, Entry(list->back()), false);
        }
        if (Live(copyRef.Get())) engine::Destroy(copyRef.Get());
      });
}

void UpdateRoomInformation::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless: the name is registered once. The homes, the text rows and the
  // pass flag are not listed as fields.
  if (registry.Find("UpdateRoomInformation")) return;
  registry.Register<UpdateRoomInformation>("UpdateRoomInformation", "Behaviour")
      .Field("bingoNumText", &Self::bingoNumText)
      .Field("playerNumText", &Self::playerNumText)
      .Field("cardNumText", &Self::cardNumText)
      .Field("parentObj", &Self::parentObj)
      .Field("firstUserObj", &Self::firstUserObj)
      .Field("secondUserObj", &Self::secondUserObj)
      .Field("thirdUserObj", &Self::thirdUserObj)
      .Field("fourthUserObj", &Self::fourthUserObj)
      .Field("fiveUserObj", &Self::fiveUserObj)
      .Field("PraiseImage", &Self::PraiseImage)
      .Operation("InitObjects", &Self::InitObjects)
      .Operation("HiddenAllRankObj", &Self::HiddenAllRankObj)
      .Operation("ShowAllRankObj", &Self::ShowAllRankObj)
      .Operation("BtnClick", &Self::BtnClick)
      .Operation("FourObjHidden", &Self::FourObjHidden)
      .Operation("FiveObjMove", &Self::FiveObjMove)
      .Operation("CheckStatuWithIndex", &Self::CheckStatuWithIndex);
}

}  // namespace bingo
