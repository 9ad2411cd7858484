// The room's bingo list on the shipped panel: claims update the count, the sound, the own rank and the
// list; the first three claims fill the large slots, later ones become rows that pass through the two
// lower slots; praise marks for an own top-three claim; avatars fetched over loopback HTTP.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "config/csvIpModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/media/Audio.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "room/UpdateRoomInformation.h"
#include "engine/platform/Web.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

// Claims default to user 100 and the Claims helper uses 100 + rank, so a claim counts as the
// player's own only when a test passes this id.
constexpr int32_t kOwnId = 7001;

// Drives a real copy of the panel with server messages: 1019 is a claim, 1020 the reset for a
// round and 1018 a redraw from the user list. The expected positions are read from the panel's own
// recorded homes.
class BingoList : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    Builtin({"UIBingoUserList", "BingoListTextModel"});
    testsupport::BundleBuilder frames("headimage");
    // The bundle holds frames 1 and 2 and no others; the test of a missing frame relies on there
    // being no frame 9.
    frames.AddSpriteSize("kuang_1", 84, 84).AddSpriteSize("kuang_2", 84, 84);
    PlaceBundle(frames, "Common/HeadImage/headimage.respak");
    Player::pid = kOwnId;
    Player::iconFBId = "own-guest";
    engine::Runtime::RunFor(0.5);  // past the bounce's click guard of a fresh clock
    canvas = MakeCanvas("Canvas");
    auto prefab = engine::Resources::Load<engine::TemplateAsset>("UIBingoUserList");
    ASSERT_TRUE(prefab);
    panel = engine::Clone(prefab, canvas, engine::Placement::KeepLocal);
    list = panel->Get<UpdateRoomInformation>();
    ASSERT_TRUE(list);
    // One frame lets the panel run its start step, which records the home positions that Home and
    // the tests read.
    engine::Runtime::RunFrames(1);
  }

  // The rank decides which slot or row a claim fills, while bingoNum drives the counter and the
  // sound. They are separate so that a test can vary one without the other.
  struct Claim {
    int32_t userId = 100;
    int32_t second = 0;
    int32_t rank = 1;
    std::string name = "Ann";
    std::string icon = "robot01";
    int32_t iconId = 1;
    int32_t bingoNum = 1;
  };
  static void Bingo(const Claim& c) {
    // The writes follow the order in which the body is read. Swapping two integers would still
    // produce a readable message, with the values in the wrong fields.
    Post(1019, [&](Package& p) {
      p.Write(c.userId);
      p.Write(c.second);
      p.Write(c.rank);
      p.Write(c.name);
      p.Write(c.icon);
      p.Write(c.iconId);
      p.Write(c.bingoNum);
    });
  }
  // Claims of other players with ranks 1..n, spaced so that each redraw and pass has ended.
  void Claims(int from, int to, double spacing = 0.6) {
    for (int r = from; r <= to; ++r) {
      Bingo(Claim{.userId = 100 + r, .second = r, .rank = r, .name = "P" + std::to_string(r),
                 .icon = "", .bingoNum = r});
      engine::Runtime::RunFor(spacing);
    }
  }
  // Takes k from 1 to 5, unchecked, and gives the recorded height of that slot. The fields are
  // read at call time, so the panel must have started.
  float Home(int k) const {
    const engine::Vector3 homes[] = {list->firstUserObjPos, list->secondUserObjPos, list->thirdUserObjPos,
                                     list->fourthUserObjPos, list->fiveUserObjPos};
    return homes[k - 1].y;
  }
  // Looked up by name on each call, so a destroyed slot gives null instead of a stale pointer. The
  // path is relative to the panel, so renaming the panel does not matter.
  engine::SceneObject* Slot(int k) const {
    return panel->Find("BingoList/BingoListModel" + std::to_string(k));
  }
  // A missing object or text gives a visible marker, so a failed comparison shows what was absent.
  static std::string TextAt(engine::SceneObject* root, const char* name) {
    engine::SceneObject* o = root ? root->FindInChildren(name, true) : nullptr;
    return o && o->Get<engine::Text>() ? o->Get<engine::Text>()->GetText() : "(none)";
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> out;
    // A row that was destroyed but is still referenced in the array appears as (gone), which tells
    // it apart from a row properly taken out.
    for (const auto& row : list->textModelArr) out.push_back(row ? TextAt(row.Get(), "NameText") : "(gone)");
    return out;
  }
  // Returns the live list, not a copy: tests also clear and refill it to set up a redraw.
  std::vector<std::map<std::string, std::string>>& Users() { return GameManager::Instance->userListArr; }

  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* panel = nullptr;
  UpdateRoomInformation* list = nullptr;
};

TEST_F(BingoList, StartRecordsTheHomesParksTheLargeSlotsAndHidesTheLowerOnes) {
  EXPECT_EQ(list->firstUserObjPos.y, canvas->GetTransform().Position().y + 240);
  EXPECT_EQ(list->fourthUserObjPos.y, canvas->GetTransform().Position().y - 90);
  // The parking place shares x and z with the first slot and lies at y -500, below the homes, so a
  // large slot rises straight up when it is filled.
  EXPECT_EQ(list->defaultBottomPos, (engine::Vector3{list->firstUserObjPos.x, -500, list->firstUserObjPos.z}));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Slot(k)->GetTransform().Position(), list->defaultBottomPos) << k;
  // The lower slots are hidden where they stand rather than parked.
  EXPECT_FALSE(Slot(4)->ActiveSelf());
  EXPECT_FALSE(Slot(5)->ActiveSelf());
  ASSERT_TRUE(list->textModelPrefab);
  // The object carries this spelling in the template. The text is found by name, so correcting one
  // side alone would break the link.
  EXPECT_EQ(list->bingoNumText->Object().Name(), "BingoNumTetx");
}

TEST_F(BingoList, TheCountBouncesAndTheSoundPlaysOnlyForOneToTen) {
  struct Case {
    int32_t bingoNum;
    bool bounce;
  };
  // Takes the values on both sides of each limit: 0 and 1, 10 and 11.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{10, true}, Case{11, false}}) {
    SCOPED_TRACE(c.bingoNum);
    engine::Audio::ClearPlayLog();
    // A sound left from the previous case would make the IsPlaying check pass for the wrong
    // reason.
    Channel(1)->Stop();
    Bingo(Claim{.bingoNum = c.bingoNum});
    // The number is written in every case, including 0 and 11; the limits affect just the bounce
    // and the sound.
    EXPECT_EQ(list->bingoNumText->GetText(), std::to_string(c.bingoNum));
    EXPECT_EQ(Room::bingoNum, c.bingoNum);
    engine::Runtime::RunFrames(2);
    // Two frames into the bounce the text is already larger than its normal scale of 1. The margin
    // of 0.01 keeps rounding from counting as a bounce.
    EXPECT_EQ(list->bingoNumText->GetTransform().LocalScale().x > 1.01f, c.bounce);
    EXPECT_EQ(Channel(1)->IsPlaying(), c.bounce);
    if (c.bounce) {
      ASSERT_TRUE(Channel(1)->clip);
      EXPECT_EQ(Channel(1)->clip->name, "Audio/Game/Bingo" + std::to_string(c.bingoNum) + "_effect");
      EXPECT_FALSE(Channel(1)->loop);
    }
    // Lets the bounce finish, because a claim that arrives during it does not change the text.
    engine::Runtime::RunFor(0.5);
  }
}

TEST_F(BingoList, ASecondClaimDuringTheBounceLeavesTheCountAtTheFirst) {
  Bingo(Claim{.rank = 1, .bingoNum = 1});
  engine::Runtime::RunFrames(1);
  // The bounce holds this shared flag at false, and the counter text is not written while it is
  // down.
  EXPECT_FALSE(Helper::isReadToClickBig);
  Bingo(Claim{.userId = 101, .rank = 2, .bingoNum = 2});
  EXPECT_EQ(list->bingoNumText->GetText(), "1");
  EXPECT_EQ(Room::bingoNum, 2);  // the room's count follows every claim
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(Helper::isReadToClickBig);
  // The text goes from 1 straight to 3; the skipped 2 is never made up for.
  Bingo(Claim{.userId = 102, .rank = 3, .bingoNum = 3});
  EXPECT_EQ(list->bingoNumText->GetText(), "3");
}

TEST_F(BingoList, TheOwnRankIsRecordedOnceAndEveryClaimIsListed) {
  Bingo(Claim{.userId = 100, .second = 1, .rank = 1, .name = "Ann", .icon = "robot01", .iconId = 2, .bingoNum = 1});
  Bingo(Claim{.userId = kOwnId, .second = 2, .rank = 2, .name = "Me", .icon = "ignored", .iconId = 1, .bingoNum = 2});
  // The same claim again: its second integer is already among the recorded ranks.
  Bingo(Claim{.userId = kOwnId, .second = 2, .rank = 2, .name = "Me", .icon = "ignored", .iconId = 1, .bingoNum = 2});
  Bingo(Claim{.userId = kOwnId, .second = 5, .rank = 5, .name = "Me", .icon = "", .iconId = 1, .bingoNum = 5});
  // The key is the running number of the player's own claim and the value its rank: the first came
  // in second and the next fifth. The repeated claim adds no entry here.
  EXPECT_EQ(Player::bingoRankDict, (std::map<int32_t, int32_t>{{1, 2}, {2, 5}}));
  EXPECT_EQ(Player::lastBingoRank, 5);
  // The list does not filter repeats: one claim of Ann and three of the player make four entries.
  ASSERT_EQ(Users().size(), 4u);
  EXPECT_EQ(Users()[0], (std::map<std::string, std::string>{
                            {"rankNum", "1"}, {"nickName", "Ann"}, {"icon", "robot01"}, {"iconId", "2"}}));
  EXPECT_EQ(Users()[1].at("icon"), "own-guest");  // the player's own avatar, whatever the body says
  EXPECT_TRUE(log.Contains("RefreshBingosFromServer rank:1 name:Ann icon:robot01 iconId:2 bingoNum:1"));
}

TEST_F(BingoList, RowsStartAtTheFourthClaimAndRoundStartDropsThem) {
  Claims(1, 3);
  // Ranks 1 to 3 fill the large slots and create no rows.
  EXPECT_TRUE(list->textModelArr.empty());
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Slot(k)->GetTransform().Position().y, Home(k)) << k;
    EXPECT_EQ(TextAt(Slot(k), "NameText"), "P" + std::to_string(k));
  }
  Claims(4, 4);
  ASSERT_EQ(list->textModelArr.size(), 1u);
  engine::SceneObject* row = list->textModelArr[0].Get();
  EXPECT_EQ(row->Parent(), list->parentObj.Get());
  EXPECT_EQ(TextAt(row, "RankText"), "4th");
  EXPECT_EQ(TextAt(row, "NameText"), "P4");
  // No time passes after this claim, so its pass is still under way when 1020 arrives further
  // down. Adding a wait here would remove the case of the interrupted pass.
  Bingo(Claim{.userId = 121, .rank = 21, .name = "Q", .bingoNum = 12});
  EXPECT_EQ(TextAt(list->textModelArr[1].Get(), "RankText"), "21th");  // no special endings

  // 504 hides the lower slots; 1020 parks the large ones and drops the rows.
  Slot(4)->SetActive(true);
  Slot(5)->SetActive(true);
  Receive(504);
  EXPECT_FALSE(Slot(4)->ActiveSelf());
  EXPECT_FALSE(Slot(5)->ActiveSelf());
  // The reference turns empty when the object is destroyed, whereas the raw row pointer would
  // dangle.
  engine::Ref<engine::SceneObject> first(row);
  Post(1020);
  EXPECT_TRUE(list->textModelArr.empty());
  // The array is emptied at once, but the row objects go away with the next frame.
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(first);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Slot(k)->GetTransform().Position(), list->defaultBottomPos) << k;
  // The pass that the second row started was cut short: its flag stays until the scripts clear it.
  EXPECT_TRUE(list->hasBegainReleaseTextModel);
  // Passing the current target count clears the flag, so the checks below start from a finished
  // state.
  list->CheckStatuWithIndex(list->targetTextModelArrCount);

  // The round clock empties the list; the redraw of an empty list moves nothing and starts no pass.
  Users().clear();
  Post(1018);
  engine::Runtime::RunFor(0.5);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Slot(k)->GetTransform().Position(), list->defaultBottomPos) << k;
  EXPECT_FALSE(list->hasBegainReleaseTextModel);

  // A room-info message refilled the list: the redraw fills and raises every slot that has an entry.
  Users() = {{{"rankNum", "1"}, {"nickName", "R1"}, {"icon", ""}, {"iconId", "1"}},
             {{"rankNum", "2"}, {"nickName", "R2"}, {"icon", ""}, {"iconId", "1"}}};
  Post(1018);
  engine::Runtime::RunFor(0.3);
  EXPECT_EQ(Slot(1)->GetTransform().Position().y, Home(1));
  EXPECT_EQ(TextAt(Slot(2), "NameText"), "R2");
  // The list has two entries, so the third slot stays parked.
  EXPECT_EQ(Slot(3)->GetTransform().Position(), list->defaultBottomPos);
  // A 503 is read and changes nothing.
  Receive(503, [](Package& p) { p.Write(int32_t{5}), p.Write(int32_t{6}), p.Write(int32_t{7}); });
  EXPECT_EQ(Users().size(), 2u);
}

TEST_F(BingoList, AnOwnSecondPlaceAfterSomebodysFirstShowsTheHighlightAndOnePraiseMark) {
  Bingo(Claim{.userId = 100, .second = 1, .rank = 1, .name = "Ann", .icon = "", .bingoNum = 1});
  // Gives the first slot time to settle, so that the mark appears on a slot that is already
  // filled.
  engine::Runtime::RunFor(0.4);
  Bingo(Claim{.userId = kOwnId, .second = 2, .rank = 2, .name = "Me", .icon = "", .bingoNum = 2});
  // The highlight is the first child of the slot's first child. It is reached by position, so
  // reordering the template's children would break this lookup.
  engine::SceneObject* highlight = Slot(2)->Child(0)->Child(0);
  EXPECT_TRUE(highlight->ActiveSelf());
  EXPECT_FALSE(Slot(1)->Child(0)->Child(0)->ActiveSelf());
  // The mark: a copy of PraiseImage under the first slot, popping in from 0.3.
  std::vector<engine::SceneObject*> marks;
  for (int i = 0; i < Slot(1)->ChildCount(); ++i)
    if (Slot(1)->Child(i)->Name() == "PraiseImage(Clone)") marks.push_back(Slot(1)->Child(i));
  ASSERT_EQ(marks.size(), 1u);
  // Held by reference, because the mark destroys itself and the end of the test checks for that.
  engine::Ref<engine::SceneObject> mark(marks[0]);
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_EQ(mark->GetTransform().LocalPosition(), (engine::Vector3{48.5f, 54, 0}));
  EXPECT_FLOAT_EQ(mark->GetTransform().LocalScale().x, 0.3f);
  // The pop from 0.3 to full size has ended by 0.8 seconds.
  engine::Runtime::RunFor(0.8);
  EXPECT_FLOAT_EQ(mark->GetTransform().LocalScale().x, 1.0f);
  // At 0.8 + 0.75 = 1.55 seconds the mark is about half faded. The wide tolerance allows for the
  // frame step.
  engine::Runtime::RunFor(0.75);
  EXPECT_NEAR(mark->Get<engine::Image>()->Alpha(), 0.5f, 0.1f);
  // By 2.55 seconds the fade is over and the object is gone.
  engine::Runtime::RunFor(1.0);
  EXPECT_FALSE(mark);
  // Nobody else ranked before: no mark at all.
  EXPECT_EQ(log.Count("+++"), 0);
}

TEST_F(BingoList, TheReleasePassMovesRowsThroughTheLowerLinesAndRetiresTheOldest) {
  // Where a row should rest: the x of the first large slot with the y and z of a lower slot's
  // home. Any k other than 4 means the fifth line.
  auto line = [&](int k) {
    const engine::Vector3 home = k == 4 ? list->fourthUserObjPos : list->fiveUserObjPos;
    return engine::Vector3{Slot(1)->GetTransform().Position().x, home.y, home.z};
  };
  // The first row goes directly to the fourth line. The target count goes up with each row made,
  // here to 1.
  Claims(1, 4);
  ASSERT_EQ(list->textModelArr.size(), 1u);
  EXPECT_EQ(list->textModelArr[0]->GetTransform().Position(), line(4));
  EXPECT_FALSE(list->hasBegainReleaseTextModel);
  EXPECT_EQ(list->targetTextModelArrCount, 1);

  // The second row takes the fifth line and nothing has to leave yet.
  Claims(5, 5);
  ASSERT_EQ(list->textModelArr.size(), 2u);
  EXPECT_EQ(list->textModelArr[0]->GetTransform().Position(), line(4));
  EXPECT_EQ(list->textModelArr[1]->GetTransform().Position(), line(5));
  EXPECT_FALSE(list->hasBegainReleaseTextModel);

  engine::Ref<engine::SceneObject> oldest = list->textModelArr[0];
  // Four rows have now been made for two lines. P4 and P5 are retired in turn, P6 ends on the
  // fourth line and P7 on the fifth.
  Claims(6, 7);
  EXPECT_FALSE(oldest);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"P6", "P7"}));
  EXPECT_EQ(list->textModelArr[0]->GetTransform().Position(), line(4));
  EXPECT_EQ(list->textModelArr[1]->GetTransform().Position(), line(5));
  EXPECT_FALSE(list->hasBegainReleaseTextModel);

  // The scripts' reset of the flag.
  EXPECT_EQ(list->targetTextModelArrCount, 3);
  // The target is 3, so 2 does not match and raises the flag; the matching 3 in the second call
  // lowers it.
  list->CheckStatuWithIndex(2);
  EXPECT_TRUE(list->hasBegainReleaseTextModel);
  list->CheckStatuWithIndex(list->targetTextModelArrCount);
  EXPECT_FALSE(list->hasBegainReleaseTextModel);
}

TEST_F(BingoList, ScriptOperationsOnTheSlots) {
  list->HiddenAllRankObj();
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(Slot(k)->ActiveSelf()) << k;
  // Switches all five slots back on, undoing HiddenAllRankObj, so the moves below act on visible
  // objects.
  list->BtnClick();
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(Slot(k)->ActiveSelf()) << k;
  Claims(1, 5, 0.4);
  // The fifth slot moves up to the fourth line, a copy of it comes up from below into the fifth.
  list->FiveObjMove();
  // Long enough for the whole move; before it ends the positions would be in between and the
  // temporary copy would still exist.
  engine::Runtime::RunFor(0.6);
  EXPECT_EQ(Slot(4)->GetTransform().Position(), list->fourthUserObjPos);
  EXPECT_EQ(TextAt(Slot(4), "RankText"), "4th");
  // In the fourth slot the name text sits beneath the rank text, so it is looked up from there.
  EXPECT_EQ(TextAt(Slot(4)->FindInChildren("RankText", true), "NameText"), "P4");
  EXPECT_FALSE(Slot(5)->ActiveSelf());
  // The fifth slot ends hidden but back at its own home with its own label, ready for the next
  // move.
  EXPECT_EQ(Slot(5)->GetTransform().Position(), list->fiveUserObjPos);
  EXPECT_EQ(TextAt(Slot(5), "RankText"), "5th");
  EXPECT_FALSE(list->parentObj->Find("BingoListModel5(Clone)"));
  list->FourObjHidden();
  engine::Runtime::RunFor(0.6);
  // The fourth slot is shrunk to nothing, so the check looks at its scale.
  EXPECT_EQ(Slot(4)->GetTransform().LocalScale(), (engine::Vector3{0, 0, 0}));
  EXPECT_TRUE(log.Contains("FourObjHidden complete"));
  // A move of a missing slot.
  engine::DestroyNow(Slot(5));
  list->FiveObjMove();
  EXPECT_TRUE(log.Contains("+++UIBingoUserList(Clone)"));
}

TEST_F(BingoList, InitObjectsFillsOnlyTheEmptyFields) {
  panel->SetName("UIBingoUserList");  // as the scenes place it
  // The card counter lies under the canvas, outside the panel, so InitObjects has to search beyond
  // its own children.
  auto* card = MakeRect("CardNumText", canvas, {0, 0}, {100, 40})->Add<engine::Text>();
  auto* other = MakeRect("Other", canvas, {0, 0}, {10, 10})->Add<engine::Text>();
  // A filled field must survive even though it points at an unrelated object; the two fields
  // emptied below must be found again.
  list->bingoNumText = other;
  list->parentObj = nullptr;
  list->firstUserObj = nullptr;
  list->InitObjects();
  EXPECT_EQ(list->bingoNumText.Get(), other);
  EXPECT_EQ(list->cardNumText.Get(), card);
  EXPECT_EQ(list->parentObj.Get(), panel->Find("BingoList"));
  EXPECT_EQ(list->firstUserObj.Get(), Slot(1));
  // Without the panel nothing changes.
  panel->SetName("Renamed");
  list->cardNumText = nullptr;
  list->InitObjects();
  EXPECT_FALSE(list->cardNumText);
}

class BingoListAvatars : public BingoList {
 protected:
  void SetUp() override {
    BingoList::SetUp();
    // This address has no slash at the end while the icon address below does. The requests come
    // out as /social/12345678/picture and /icons/robot07.jpg, so each form needs its own way of
    // joining.
    engine::Settings::Current().socialPictureUrl = http.Url("/social");
    auto row = std::make_shared<IpModel>();
    row->Id = 1;
    row->iconUrl = http.Url("/icons/");
    csvIpModel::dict.Set(1, row);
    // The two pictures differ in width, 16 against 20, so the width of the sprite shows which one
    // arrived.
    http.Body("/icons/robot07.jpg", testsupport::PatternJpeg(16, 16));
    http.Body("/social/12345678/picture", testsupport::PatternPng(20, 10));
  }
  // The large slot's avatar sprite once the downloads are done.
  std::shared_ptr<engine::Sprite> AvatarOf(int k) {
    // Downloads run in real time, not on the simulated clock, so this waits until none is pending.
    // The two frames after it give the finished picture time to reach the image.
    EXPECT_TRUE(testsupport::PumpUntil([] { return engine::Web::PendingCount() == 0; }));
    engine::Runtime::RunFrames(2);
    return Slot(k)->FindInChildren("IconImage", true)->Get<engine::Image>()->GetSprite();
  }
  testsupport::HttpServer http;
};

TEST_F(BingoListAvatars, ShortReferencesAreRobotsLongOnesSocialIdsAndUnsafeOnesAreNotFetched) {
  struct Case {
    const char* icon;
    const char* path;  // the request, or null for none
    int width;
  };
  const Case cases[] = {
      {"robot07", "/icons/robot07.jpg", 16},          // 7 characters: a robot icon
      {"12345678", "/social/12345678/picture", 20},   // 8: a social-network picture
      {"@h.io/x", nullptr, 0},
      {"..%2Fx?y", nullptr, 0},
      {"a b", nullptr, 0},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    // Cycles through the large slots, giving 1, 2, 3, 1, 2 for the five cases.
    k = k % 3 + 1;
    Users().clear();
    // Places k - 1 fillers ahead so that the claim lands in slot k; for the third slot that is two
    // entries. Their empty icons name no picture.
    for (int i = 1; i < k; ++i) Users().push_back({{"rankNum", std::to_string(i)}, {"nickName", "x"}, {"icon", ""}, {"iconId", "1"}});
    Post(1020);
    // A count of 20 is outside one to ten, so no bounce or sound mixes in.
    Bingo(Claim{.rank = k, .icon = c.icon, .iconId = 1, .bingoNum = 20});
    auto sprite = AvatarOf(k);
    if (!c.path) {
      EXPECT_TRUE(log.Contains("the avatar reference of the claim of rank " + std::to_string(k) +
                               " is not a plain name; not fetched"));
      // A refused reference has no path to check, and its slot may still show the picture of an
      // earlier case.
      continue;
    }
    EXPECT_EQ(http.Requests(c.path), 1);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->NativeSize().x, c.width);
    EXPECT_EQ(sprite->pivot, (engine::Vector2{0, 0}));
    // The frame of iconId 1.
    auto frame = Slot(k)->FindInChildren("IconKuangImage", true)->Get<engine::Image>()->GetSprite();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name, "kuang_1");
  }
  // Nothing but the two accepted addresses was asked for.
  EXPECT_EQ(http.Requests("/icons/robot07.jpg") + http.Requests("/social/12345678/picture"), 2);
}

TEST_F(BingoListAvatars, ADownloadErrorKeepsThePictureAndAMissingFrameLeavesTheFrameEmpty) {
  // A recognisable sprite is put in first; comparing the pointer afterwards shows that the very
  // same picture is still in place.
  auto keep = engine::Sprite::CreateSized("placeholder", 8, 8);
  Slot(1)->FindInChildren("IconImage", true)->Get<engine::Image>()->SetSprite(keep);
  // The error reply has a body, so the picture must be kept because of the status and not because
  // the reply is empty.
  http.Route("/icons/robot09.jpg", testsupport::HttpRoute{.body = "gone", .status = 404});
  Bingo(Claim{.rank = 1, .icon = "robot09", .iconId = 9, .bingoNum = 1});
  EXPECT_EQ(AvatarOf(1), keep);
  EXPECT_EQ(http.Requests("/icons/robot09.jpg"), 1);
  // The bundle holds no frame for iconId 9, so unlike the avatar, which keeps its old picture, the
  // frame is left without a sprite.
  EXPECT_FALSE(Slot(1)->FindInChildren("IconKuangImage", true)->Get<engine::Image>()->GetSprite());
  // Without the server table's row no robot icon is asked for.
  csvIpModel::dict.Clear();
  // Parks the slots and, with the list emptied, lets the next claim go into the first slot again.
  Post(1020);
  Users().clear();
  Bingo(Claim{.rank = 1, .icon = "robot07", .iconId = 1, .bingoNum = 2});
  EXPECT_EQ(AvatarOf(1), keep);
  // The server does have this picture from SetUp, so zero requests shows that the missing row
  // stopped the download before it began.
  EXPECT_EQ(http.Requests("/icons/robot07.jpg"), 0);
}

}  // namespace
}  // namespace bingo
